#pragma once

#include <QWidget>

class NVButton;
class QLabel;
class TextField;

// The listing form's lower block: the offer's name, the fee tip, the
// agreement link and the submit button.
class AssignedClaimBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit AssignedClaimBottomView(QWidget *parent = nullptr);

    NVButton *okButton() const { return m_okButton; }
    QLabel *prompt() const { return m_prompt; }
    QLabel *protocolLabel() const { return m_protocolLabel; }
    TextField *claimTitleTextField() const { return m_claimTitleTextField; }

    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    // What the tip needs at the current width, plus the fixed rows.
    double viewHeight() const;

    void setTip(const QString &text);

Q_SIGNALS:
    void protocolLinkActivated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    // The prompt's height at the width, as it wraps there.
    int promptHeight(int width) const;

    QWidget *m_nameRow = nullptr;
    QLabel *m_nameCaption = nullptr;
    TextField *m_claimTitleTextField = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_protocolLabel = nullptr;
    NVButton *m_okButton = nullptr;
    double m_viewWidth = 320;
};
