#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class ModalView;

class ModalViewDelegate
{
public:
    virtual ~ModalViewDelegate() = default;
    // The modal view has gone; animated tells whether it faded out.
    virtual void modalViewDidDismissed(ModalView *view, bool animated) { Q_UNUSED(view); Q_UNUSED(animated); }
};

// A container laid over a view holding a card (the content view) loaded from
// a nib, centred horizontally at 40 % of the container's height; it fades in
// and out. Subclasses give it its frame and backdrop and pick the nib.
// The fade is a cross-fade: while the alpha is below 1 a veil over the
// modal view's children draws what lies beneath it at 1 - alpha.
// Its first text field takes the keyboard focus when it shows, and the focus
// goes back when it is dismissed (PopupFocus).
class ModalView : public QWidget
{
    Q_OBJECT
public:
    explicit ModalView(QWidget *parent = nullptr);
    ~ModalView() override;

    void setupContentViewWithNibName(const QString &name);
    void setupContentViewWithNibName(const QString &name, const QColor &borderColor);
    void setupContentViewWithNibName(const QString &name, const QColor &borderColor, bool maskToBounds);
    void setContentView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }

    void showOverSuperView(QWidget *view, bool animated);
    void dismiss(bool animated, std::function<void()> completion = {});

    ModalViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ModalViewDelegate *delegate) { m_delegate = delegate; }

    // The card's frame look (set by the nib set-up when clipping is asked for).
    qreal contentCornerRadius() const { return m_cornerRadius; }
    qreal contentBorderWidth() const { return m_borderWidth; }
    QColor contentBorderColor() const { return m_borderColor; }
    qreal alpha() const;

    // Places the container and the card.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAlpha(qreal alpha);
    // Takes for the veil a picture of what the modal view covers in its window.
    void captureUnderneath();
    void applyContentLook();

    QPointer<QWidget> m_contentView;
    QWidget *m_border = nullptr;
    ModalViewDelegate *m_delegate = nullptr;
    QWidget *m_veil = nullptr;
    QPixmap m_underneath;
    qreal m_alpha = 1.0;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    bool m_laying = false;
    bool m_dismissing = false; // from dismiss() until the next show
};

// A process-wide list of modal views; nothing fills or reads it.
class ModalViewManage
{
public:
    static ModalViewManage &sharedInstance();
    QList<QPointer<ModalView>> modalViews;
};
