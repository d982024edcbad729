/*
 * Builds a row of equal-width title buttons with a sliding orange line under the selected one.
 * setDisplayButton() creates the buttons, tagged 1001 upward, and the line. A tap runs bntClick(),
 * which slides the line, moves the selection and tells the delegate the index.
 * setContentOffsetAtY() lets a paging scroll view drag the line along, and buttons() finds the
 * buttons again by their tags.
 */
#include "ui/HeaderViewSelectButton.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Settings.h"

#include <QDebug>
#include <QLabel>

namespace {
const QColor kOrange(0xff, 0x80, 0x00);
const QColor kGroupedGrey(0xef, 0xef, 0xf4);
constexpr int kFirstTag = 1001;
} // namespace

HeaderViewSelectButton::HeaderViewSelectButton(QWidget *parent)
    : QWidget(parent)
{
}

QFont HeaderViewSelectButton::font() const
{
    // A font set on the control wins; otherwise the widget font is used at 14 px.
    if (m_font)
        return *m_font;
    QFont font = QWidget::font();
    font.setPixelSize(14);
    return font;
}

QColor HeaderViewSelectButton::selectColor() const { return m_selectColor.isValid() ? m_selectColor : kOrange; }

QColor HeaderViewSelectButton::unSelectColor() const
{
    return m_unSelectColor.isValid() ? m_unSelectColor : QColor(Qt::black);
}

QList<Button *> HeaderViewSelectButton::buttons() const
{
    QList<Button *> list;
    // Looping over indexes returns the buttons in tag order, whatever their child order.
    for (int i = 0; i < m_number; ++i) {
        for (Button *button : findChildren<Button *>(QString(), Qt::FindDirectChildrenOnly))
            if (button->tag() == kFirstTag + i)
                list << button;
    }
    return list;
}

void HeaderViewSelectButton::setDisplayButton(const QStringList &titles)
{
    // Widths come from the window, not from this widget, so the row assumes it spans the window.
    const int W = Settings::windowSize().width();
    const int H = height();
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *rule = new QLabel(this);
    rule->setObjectName(QStringLiteral("bottomRule"));
    rule->setGeometry(0, H - 1, W, 1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, kGroupedGrey);
    rule->setPalette(rulePalette);
    rule->show();

    m_number = int(titles.size());
    // Empty titles leave only the grey rule and a count of 0, which makes setContentOffsetAtY()
    // return at once.
    if (titles.isEmpty()) {
        qDebug().noquote() << "--- HeaderViewSelectButtonLog ---\n未设置标题或标题格式错误\n"
                              "e.g. setDisplayButton({\"投资详情\", \"回款计划\"})";
        return;
    }
    const int n = m_number;
    for (int i = 0; i < n; ++i) {
        auto *button = new Button(titles[i], this);
        button->setObjectName(QStringLiteral("selectButton%1").arg(i));
        // Widths are integers: with W 375 and two titles both buttons are 187 wide, at 0 and 187;
        // the height leaves room for the rule.
        button->setGeometry(i * W / n, 0, W / n, H - 2);
        button->setTitleColor(selectColor(), Button::Selected);
        button->setTitleColor(unSelectColor(), Button::Normal);
        button->setTitleFont(font());
        button->setSelected(false);
        button->setTag(kFirstTag + i);
        connect(button, &Button::touchUpInside, this, [this, button] { bntClick(button); });
        button->show();
    }
    buttons().first()->setSelected(true);
    m_xianlab = new QLabel(this);
    m_xianlab->setObjectName(QStringLiteral("xianlab"));
    m_xianlab->setGeometry(0, H - 1, W / n, 1);
    m_xianlab->setAutoFillBackground(true);
    QPalette linePalette = m_xianlab->palette();
    linePalette.setColor(QPalette::Window, kOrange);
    m_xianlab->setPalette(linePalette);
    m_xianlab->show();
}

void HeaderViewSelectButton::bntClick(Button *button)
{
    if (!button)
        return;
    if (m_xianlab) {
        const QPoint from = m_xianlab->geometry().center();
        const int targetCentreX = int(button->x() + button->width() / 2.0);
        // Over 0.23 s the line's centre moves from where it is to the button's centre, by fraction
        // p of the way.
        Animation::run(m_xianlab, 0.23, [this, from, targetCentreX](double p) {
            QRect frame = m_xianlab->geometry();
            const double cx = from.x() + (targetCentreX - from.x()) * p;
            frame.moveLeft(int(cx - frame.width() / 2.0));
            m_xianlab->setGeometry(frame);
        });
    }
    for (Button *other : buttons())
        other->setSelected(false);
    button->setSelected(true);
    // The second button, tag 1002, reports index 1.
    const int index = button->tag() - kFirstTag;
    qDebug().noquote() << "--- HeaderViewSelectButtonLog ---\n" << button->title() << index;
    if (m_delegate)
        m_delegate->selectAtIndex(index);
}

void HeaderViewSelectButton::setContentOffsetAtY(int x)
{
    if (!m_xianlab || m_number <= 0)
        return;
    const int W = Settings::windowSize().width();
    QRect frame = m_xianlab->geometry();
    // This reduces to x / n: with W 375 and two buttons, an offset of 375 puts the line at 187,
    // under the second button.
    frame.moveLeft(int(double(x) * (double(W) / m_number) / W));
    m_xianlab->setGeometry(frame);
    // The selection moves only at whole-page offsets: 375 / 375 + 1001 selects tag 1002.
    if (W != 0 && x % W == 0) {
        const int tag = x / W + kFirstTag;
        for (Button *button : buttons())
            button->setSelected(button->tag() == tag);
    }
}
