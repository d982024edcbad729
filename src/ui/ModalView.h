#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ModalView;
class QGraphicsOpacityEffect;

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
    void applyContentLook();

    QPointer<QWidget> m_contentView;
    QWidget *m_border = nullptr;
    ModalViewDelegate *m_delegate = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    bool m_laying = false;
};

// A process-wide list of modal views; nothing fills or reads it.
class ModalViewManage
{
public:
    static ModalViewManage &sharedInstance();
    QList<QPointer<ModalView>> modalViews;
};
