#pragma once

#include <QList>
#include <QStatusBar>
#include <QString>

class QLabel;

// A status bar of fixed panels, each a label of its own width (0: takes the
// space left). Panels are numbered from 0, left to right.
class TStatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget *parent = nullptr);

    QLabel *addPanel(int width, const QString &text = {},
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int count() const { return int(m_panels.size()); }
    QLabel *panel(int index) const { return m_panels.at(index); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    void setPanelWidth(int index, int width);

private:
    static void setWidthOf(QLabel *panel, int width);
    QList<QLabel *> m_panels;
};
