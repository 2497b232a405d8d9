/*
 * Adds a caption and a bold amount label to a footer row and returns the amount label, still
 * empty, for the caller to fill; a fixed gap keeps it apart from the next pair.
 */
#include "finance/reports/reportfooter.h"

#include <QHBoxLayout>
#include <QLabel>

QLabel *footerAmount(QWidget *parent, QHBoxLayout *footer, const QString &caption, const char *name,
                     bool maroon)
{
    footer->addWidget(new QLabel(caption, parent));
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (maroon) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
        label->setPalette(palette);
    }
    footer->addWidget(label);
    footer->addSpacing(16);
    return label;
}
