/*
 * Builds the app's single theme palette once, from fixed hex strings and two grey levels, and
 * keeps it for the life of the process. The header's getters return references to these members,
 * so callers share one set of colours and never copy them. m_assistColor is left unassigned.
 */
#include "NvAppSkinColor.h"

#include "UIColor_Palette.h"

// The instance lives on the heap and is never deleted, so references handed out stay valid even
// while other statics are being destroyed.
const NvAppSkinColor &NvAppSkinColor::sharedInstance()
{
    // Created once on first use (thread-safe static), never released.
    static const NvAppSkinColor *instance = new NvAppSkinColor;
    return *instance;
}

NvAppSkinColor::NvAppSkinColor()
{
    using Palette::colorFromHexString;
    m_mainColor = colorFromHexString(QStringLiteral("#5687be"));
    // Same value as m_mainColor, but a separate member, so &auxiliaryColor() differs from
    // &mainColor().
    m_auxiliaryColor = colorFromHexString(QStringLiteral("#5687be"));
    m_auxiliarySecondColor = colorFromHexString(QStringLiteral("#e0ab5a"));
    m_titleFontColor = colorFromHexString(QStringLiteral("#272727"));
    m_tipFontColor = colorFromHexString(QStringLiteral("#8e8e8e"));
    m_buttonDisableColor = colorFromHexString(QStringLiteral("#8cd4f5"));
    m_promptColor = colorFromHexString(QStringLiteral("#fa5e5e"));
    m_importantColor = colorFromHexString(QStringLiteral("#ff7d00"));
    m_separatorColor = colorFromHexString(QStringLiteral("#dddddd"));
    m_viewBackgroundColor = colorFromHexString(QStringLiteral("#f8f8f8"));
    m_labelImportantColor = colorFromHexString(QStringLiteral("#333333"));
    m_labelNormalColor = colorFromHexString(QStringLiteral("#666666"));
    m_labelAssistColor = colorFromHexString(QStringLiteral("#999999"));
    // The platform's standard light grey: white level 2/3.
    m_buttonDisableGrayColor = QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f);
    // A fixed light grey at 95% of white, opaque.
    m_backgroundColor = QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f);
}
