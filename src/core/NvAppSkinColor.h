#pragma once

#include <QColor>

// The theme colours, one shared instance, fixed at creation. Getters return
// references so that colours which are one object stay one object:
// &buttongroundColor() == &mainColor(), while auxiliaryColor() is a separate
// colour of the same value. assistColor() is never assigned (an invalid QColor).
class NvAppSkinColor
{
public:
    static const NvAppSkinColor &sharedInstance();

    const QColor &mainColor() const { return m_mainColor; }
    const QColor &backgroundColor() const { return m_backgroundColor; }
    const QColor &titleFontColor() const { return m_titleFontColor; }
    const QColor &tipFontColor() const { return m_tipFontColor; }
    const QColor &auxiliaryColor() const { return m_auxiliaryColor; }
    const QColor &auxiliarySecondColor() const { return m_auxiliarySecondColor; }
    const QColor &buttongroundColor() const { return m_mainColor; }
    const QColor &buttonDisableColor() const { return m_buttonDisableColor; }
    const QColor &buttonDisableGrayColor() const { return m_buttonDisableGrayColor; }
    const QColor &promptColor() const { return m_promptColor; }
    const QColor &importantColor() const { return m_importantColor; }
    const QColor &separatorColor() const { return m_separatorColor; }
    const QColor &viewBackgroundColor() const { return m_viewBackgroundColor; }
    const QColor &labelImportantColor() const { return m_labelImportantColor; }
    const QColor &labelNormalColor() const { return m_labelNormalColor; }
    const QColor &labelAssistColor() const { return m_labelAssistColor; }
    const QColor &assistColor() const { return m_assistColor; }

private:
    NvAppSkinColor();

    QColor m_mainColor;
    QColor m_backgroundColor;
    QColor m_titleFontColor;
    QColor m_tipFontColor;
    QColor m_auxiliaryColor;
    QColor m_auxiliarySecondColor;
    QColor m_buttonDisableColor;
    QColor m_buttonDisableGrayColor;
    QColor m_promptColor;
    QColor m_importantColor;
    QColor m_separatorColor;
    QColor m_viewBackgroundColor;
    QColor m_labelImportantColor;
    QColor m_labelNormalColor;
    QColor m_labelAssistColor;
    QColor m_assistColor;
};
