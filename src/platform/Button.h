#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QPixmap>

// The phone's button: title, title colour, image, background colour and
// background image per control state, falling back to the normal state's
// value where a state has none. touchUpInside() is the tap (never sent while
// disabled); each tap goes through PlatformHooks::runControlAction(), so the
// tracker sees it and the duplicate-tap filter (acceptEventInterval) can drop it.
// A tap that sent a request acts once: until the answer comes (or the button
// is hidden, covered by the page it opened) further taps are dropped.
class Button : public QAbstractButton
{
    Q_OBJECT
public:
    // The phone's control-state bits; Selected | Highlighted is a state of its own.
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title, int state = Normal);
    QString title(int state = Normal) const;
    void setTitleColor(const QColor &color, int state = Normal);
    QColor titleColor(int state = Normal) const;
    void setImage(const QPixmap &image, int state = Normal);
    QPixmap image(int state = Normal) const;
    void setBackgroundColor(const QColor &color, int state = Normal);
    QColor backgroundColor(int state = Normal) const;
    void setBackgroundImage(const QPixmap &image, int state = Normal);
    QPixmap backgroundImage(int state = Normal) const;

    // What shows now, after the fallbacks.
    int state() const;
    QString currentTitle() const;
    QColor currentTitleColor() const;
    QPixmap currentImage() const;
    QColor currentBackgroundColor() const;
    QPixmap currentBackgroundImage() const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return isDown(); }

    void setTitleFont(const QFont &font) { setFont(font); }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setBorder(qreal width, const QColor &color);
    // Horizontal placement of image and title (centred by default).
    void setContentAlignment(Qt::Alignment alignment);
    Qt::Alignment contentAlignment() const { return m_alignment; }
    void setImageTitleSpacing(int spacing);
    int imageTitleSpacing() const { return m_spacing; }

    // The phone's "adjusts font size to fit width" for the title: when the
    // title is wider than its room, it is drawn smaller, at most down to
    // minimumPixelSize (0, the default, never shrinks: the title is cut with
    // an ellipsis). titleFont() is the font the title is drawn with now.
    void setMinimumFontPixelSize(int minimumPixelSize);
    QFont titleFont() const;
    // Highlighted titles without a colour of their own are drawn dimmed (default on).
    void setDimsWhenHighlighted(bool dims);
    // The whole button (background, border, image and title) drawn this opaque; 1 by default.
    void setAlpha(qreal alpha);
    qreal alpha() const { return m_alpha; }

    // Taps that come within this many seconds of the last accepted one are
    // dropped (0 = off). Kept where the app's duplicate-tap filter reads it.
    void setAcceptEventInterval(double seconds);
    double acceptEventInterval() const;
    // The action's name as the tracking hook sees it ("touchUpInside" by default).
    void setActionName(const QString &name) { m_actionName = name; }
    QString actionName() const { return m_actionName; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Sends the tap's actions as if the user had tapped (enabled buttons only).
    void sendTouchUpInside();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

Q_SIGNALS:
    void touchUpInside();
    void selectedChanged(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    template<typename T>
    T lookup(const QHash<int, T> &values, int state, bool *found = nullptr) const;
    void init();
    void refreshText();
    // The current image as drawn: within the content, none when there is none.
    QSize drawnImageSize() const;

    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QHash<int, QPixmap> m_images;
    QHash<int, QColor> m_backgroundColors;
    QHash<int, QPixmap> m_backgroundImages;
    bool m_selected = false;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_spacing = 0;
    int m_minimumFontPixelSize = 0;
    bool m_dimsWhenHighlighted = true;
    qreal m_alpha = 1.0;
    int m_tag = 0;
    QString m_actionName = QStringLiteral("touchUpInside");
};
