/*
 * Builds a status bar out of sunken labels kept in a list, whose order gives each panel its
 * number. Panels must be added before their text or width is reached by index, since the index is
 * not checked here.
 */
#include "app/statuspanels.h"

#include <QLabel>

TStatusPanels::TStatusPanels(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QLabel *TStatusPanels::addPanel(int width, const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    // The name takes the list's size before the append, so it ends in the panel's own index.
    label->setObjectName(QStringLiteral("%1_panel%2").arg(objectName()).arg(m_panels.size()));
    label->setAlignment(alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (width > 0)
        setWidthOf(label, width);
    addWidget(label, width > 0 ? 0 : 1);
    m_panels.append(label);
    return label;
}

QString TStatusPanels::panelText(int index) const
{
    return m_panels.at(index)->text();
}

void TStatusPanels::setPanelText(int index, const QString &text)
{
    m_panels.at(index)->setText(text);
}

void TStatusPanels::setPanelWidth(int index, int width)
{
    setWidthOf(m_panels.at(index), width);
}

// The design's width, or more when the text needs it: a date or a name is never cut.
void TStatusPanels::setWidthOf(QLabel *panel, int width)
{
    panel->setMinimumWidth(width);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}
