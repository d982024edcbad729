#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// One item of a navigation bar: a title or an image (or a custom widget the
// caller builds, e.g. a Button) with an action. The bar draws title and image
// items itself in its tint colour; a custom widget is shown as it is and its
// own signals do the work.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    explicit BarButtonItem(const QString &title, std::function<void()> action = {}, QObject *parent = nullptr);
    BarButtonItem(const QPixmap &image, std::function<void()> action, QObject *parent = nullptr);
    // Takes ownership of the widget.
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    QWidget *customView() const { return m_customView; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap does: emits triggered() and runs the action.
    void trigger();

Q_SIGNALS:
    void changed();
    void triggered();

private:
    QString m_title;
    QPixmap m_image;
    QPointer<QWidget> m_customView;
    std::function<void()> m_action;
    bool m_enabled = true;
};
