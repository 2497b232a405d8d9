/*
 * Shared helpers for window tests: they extend the test database, find and read controls by object
 * name, send key events and record what a search hands back. The table helpers have to run before
 * a window that reads those tables and columns is opened. They can be called repeatedly, since
 * their statements add only what is absent.
 */
#pragma once

#include "app/tools/searchpick.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// Tables and columns later registers complete (products, suppliers, payable
// titles): the tests add what the windows here read.
inline void ensureNeighbourTables()
{
    for (const char *column :
         {"coddepto int", "codsecao int", "codsubsecao int", "referencia varchar(10)",
          "aplicacao varchar(100)", "ean13 varchar(14)", "codfabricante varchar(25)",
          "punit double", "vlmenorpreco double", "codfornec bigint", "excluido char(1)",
          "materiaprima char(1)", "TabPreco char(1)", "foto varchar(100)"})
        tests::exec(QStringLiteral("alter table cadprod add column if not exists ") +
                    QString::fromLatin1(column));
    tests::exec(QStringLiteral("alter table cadparametos add column if not exists fotos "
                               "varchar(100)"));
    tests::exec(QStringLiteral(R"(
        create table if not exists cadfornec (
            codfornec bigint not null auto_increment primary key,
            fornecedor varchar(90),
            fantasia varchar(50),
            cgc varchar(20)))"));
}

inline void ensurePayables()
{
    tests::exec(QStringLiteral(R"(
        create table if not exists contaspagar (
            codpag int not null auto_increment primary key,
            codbanco int))"));
}

// With the default T a widget of whatever class is found by its name. qFail records the failure
// but does not end the test function, so a missing control comes back as null and the caller must
// stop there.
template <typename T = QWidget> T *child(QObject *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        QTest::qFail((QStringLiteral("controle não encontrado: ") + QString::fromLatin1(name))
                         .toUtf8()
                         .constData(),
                     __FILE__, __LINE__);
    return w;
}

// Which of the named buttons are enabled, in the order given.
inline QStringList enabledButtons(QObject *window, const QStringList &names)
{
    QStringList on;
    for (const QString &name : names) {
        // A name with no button behind it counts as disabled and is left out.
        auto *b = window->findChild<QAbstractButton *>(name);
        if (b && b->isEnabled())
            on << name;
    }
    return on;
}

// Types into an edit as the user would: the field binders see textEdited.
inline void type(QLineEdit *edit, const QString &text)
{
    // Selecting and deleting first makes the new text replace the old; an empty text just clears
    // the edit.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        // keyClick with a char covers ASCII alone; a letter such as ç goes as a key event that
        // carries its text.
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A screen that opens searches and records what they hand back.
class PickOpener : public QDialog, public SearchOpener
{
public:
    using QDialog::QDialog;
    QStringList log;
    void fillPick(const QString &search, const QVariant &value) override
    {
        // Filling search x with 7 logs "fill x 7", and a later afterPick adds "after x", so the
        // list shows the order as well as the values.
        log << QStringLiteral("fill %1 %2").arg(search, value.toString());
    }
    void afterPick(const QString &search) override { log << QStringLiteral("after ") + search; }
};
