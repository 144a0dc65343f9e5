#include "basedockwidget.h"

#include <QLabel>
#include <QVBoxLayout>

BaseDockWidget::BaseDockWidget(MainInterface* main, QWidget* parent)
    : QDockWidget(parent)
    , m_mainInterface(main)
{
}

BaseDockWidget::~BaseDockWidget() = default;

void BaseDockWidget::setupUi()
{
    if (!m_heading) {
        auto content = new QWidget;
        auto layout = new QVBoxLayout(content);
        m_heading = new QLabel(content);
        m_heading->setObjectName(QStringLiteral("headingLabel"));
        m_heading->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
        layout->addWidget(m_heading);
        layout->addStretch(1);
        setWidget(content);
    }
    m_heading->setText(heading());
}
