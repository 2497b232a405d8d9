/*
 * Builds a titled group box with a row of radio buttons and, on request, a button group to read
 * the choice by its id.
 */
#include "sales/radiogroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title,
                      const QStringList &captions, QButtonGroup **group)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    // The box is the group's parent, so deleting the box deletes it too.
    if (group)
        *group = new QButtonGroup(box);
    auto *row = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *choice = new QRadioButton(captions[i], box);
        choice->setObjectName(box->objectName() + QString::number(i));
        if (group)
            (*group)->addButton(choice, i);
        row->addWidget(choice);
    }
    return box;
}
