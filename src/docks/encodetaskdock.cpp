#include "encodetaskdock.h"

#include <QListWidget>

EncodeTaskDock::EncodeTaskDock(QWidget* parent)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("encodeTaskDock"));
    setWindowTitle(tr("Tasks"));
    m_list = new QListWidget(this);
    setWidget(m_list);
}

EncodeTaskDock::~EncodeTaskDock() = default;
