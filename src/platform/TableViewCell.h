#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class TableView;

// One row's widget. Put custom content into contentView() (or directly into
// the cell); the built-in labels and image view are created on first use and
// laid out by the style:
//   Default   image, text
//   Value1    image, text on the left, detail text on the right
//   Value2    detail-coloured text on the left, detail text beside it
//   Subtitle  image, text with detail text below
// The cell paints its background (the highlight while pressed or selected,
// unless the selection style is None) and its separator line.
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~TableViewCell() override;

    Style style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    // Called when the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse();

    QWidget *contentView() const { return m_contentView; }
    QLabel *textLabel();
    QLabel *detailTextLabel();
    QLabel *imageView();

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A widget in place of the accessory; owned by the cell.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    void setSelectedBackgroundColor(const QColor &color) { m_selectedBackground = color; }

    // The separator's insets for this cell (left, right); unset = the table's.
    void setSeparatorInset(const QMargins &insets);
    void resetSeparatorInset() { m_customInset.reset(); update(); }

    // The table that shows the cell now (nullptr while pooled or unused).
    TableView *tableView() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Places the built-in parts; subclasses with a layout of their own may override.
    virtual void layoutSubviews();

private:
    friend class TableView;
    QLabel *makeLabel(const QString &name, int pixelSize, const QColor &color);

    Style m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    QLabel *m_imageView = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_selected = false;
    bool m_highlighted = false;
    QColor m_background = Qt::white;
    QColor m_selectedBackground = QColor(0xd9, 0xd9, 0xd9);
    std::optional<QMargins> m_customInset;

    // Set by the table each time it places the cell.
    QPointer<TableView> m_table;
    bool m_separatorVisible = false;
    bool m_separatorTop = false;      // grouped style: a full line above the first row
    bool m_separatorFullWidth = false; // grouped style: the last row's line
    QColor m_separatorColor;
    QMargins m_tableInset;
};
