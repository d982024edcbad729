#pragma once

#include <QWidget>

#include <functional>

// A plain widget that lets its owner place the children by hand whenever it
// is resized (containers lay out their children's views this way).
class ContainerView : public QWidget
{
    Q_OBJECT
public:
    explicit ContainerView(QWidget *parent = nullptr) : QWidget(parent) {}

    void setLayoutFunction(std::function<void()> fn) { m_layout = std::move(fn); }
    void layoutNow()
    {
        if (m_layout)
            m_layout();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutNow();
    }

private:
    std::function<void()> m_layout;
};
