/*
 * Runs a search window described by a Setup: the typed text is bound to the query, the list is
 * reopened, and the chosen row hands one field's value to the target. Depending on the setup, the
 * search runs on each change of the text or on Enter. prepare names the target and has to come
 * before a pick. A double click, Enter in the list and a lone match found by Enter in the edit end
 * in pick, while leave closes the window with nothing delivered.
 */
#include "app/searchdialog.h"

#include "app/charcase.h"
#include "platform/application.h"
#include "platform/data/query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SearchDialog::SearchDialog(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);

    m_query = dataset(setup.queryName, setup.sql);
    // showsNoRows wins when both are set; with neither, the query is told nothing about its rows.
    if (!setup.showsNoRows.isEmpty())
        m_query->setShowsNoRows(setup.showsNoRows);
    else if (!setup.shownTable.isEmpty())
        m_query->setShownRows(setup.shownTable, setup.shownKey, setup.shownAlias);

    promptLabel = new QLabel(setup.prompt, Panel1);
    searchEdit = new QLineEdit(Panel1);
    searchEdit->setObjectName(setup.editName);
    setCharCase(searchEdit, CharCase::Upper);
    exitButton = new QPushButton(setup.exitCaption, Panel1);
    exitButton->setObjectName(setup.exitName);
    exitButton->setIcon(Imagens(6));
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(m_query, setup.columns);

    setClientSize(setup.clientSize.width(), setup.clientSize.height());
    m_header = new QHBoxLayout(Panel1);
    m_header->setContentsMargins(4, 2, 4, 2);
    m_header->addWidget(promptLabel);
    m_header->addWidget(searchEdit, 1);
    m_header->addWidget(exitButton);
    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(2, 2, 2, 2);
    body->addWidget(DBGrid1);

    if (!setup.searchOnEnter)
        connect(searchEdit, &QLineEdit::textChanged, this,
                [this] { platform::guarded([this] { search(); }); });
    connect(exitButton, &QPushButton::clicked, this, [this] { leave(); });
    // The typing starts in the search field as soon as the search shows.
    searchEdit->setFocus();
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { pick(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([this] { pickByEnter(); }); });
    // A sorted list starts again from its first row.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        platform::guarded([this] {
            if (m_query->Active())
                m_query->First();
        });
    });
}

void SearchDialog::prepare(const SearchTarget &target)
{
    m_target = target;
    if (target.after) {
        // The caller's step is copied into the wrapper because m_target.after is being replaced:
        // calling that from inside would call the wrapper itself. The window hides first, so the
        // step runs with the search out of sight.
        m_target.after = [this, after = target.after] {
            hide();
            after();
        };
    }
}

void SearchDialog::FormCreate()
{
    if (m_setup.searchAtCreation)
        search();
}

void SearchDialog::bindSearch(const QString &text)
{
    // The SQL must have a parameter named texto. For ANA, a prefix match finds ANA MARIA but not
    // MARIANA, which the other match finds too.
    m_query->bind(QStringLiteral("texto"), m_setup.match == Match::Prefix
                                               ? platform::likePrefix(text)
                                               : platform::likeContains(text));
}

void SearchDialog::search()
{
    // Bound first: a value refused there (a date that does not read) leaves
    // the list as it stood.
    bindSearch(searchEdit->text());
    m_query->Close();
    m_query->Open();
}

void SearchDialog::pick()
{
    if (!m_query->Active() || m_query->IsEmpty())
        return;
    // Read before the delivery, which may run the target's own step, and before the window closes.
    const QVariant value = m_query->FieldByName(m_setup.pickField).value();
    deliverPick(m_target, value);
    close();
}

void SearchDialog::pickByEnter()
{
    pick();
}

void SearchDialog::leave()
{
    // Unlike pick, which leaves the list open, this closes the query too.
    m_query->Close();
    close();
}

void SearchDialog::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    if (event->key() == Qt::Key_Escape && m_setup.escCloses) {
        event->accept();
        leave();
    } else if (event->key() == Qt::Key_Down && QApplication::focusWidget() == searchEdit) {
        // Only from the edit: inside the list, Down is left to move between rows.
        event->accept();
        DBGrid1->setFocus();
    }
}

bool SearchDialog::previewKey(QWidget *receiver, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && receiver == searchEdit) {
        // The search and the move share one guard, so a search that throws moves nowhere. Without
        // searchOnEnter the list already follows the text.
        platform::guarded([this] {
            if (m_setup.searchOnEnter)
                search();
            if (!m_setup.enterStaysInEdit)
                goToFound();
        });
        // Taken even when nothing was found, so the base window's previewKey does not see this
        // Enter.
        return true;
    }
    return TfrmModelo::previewKey(receiver, event);
}

void SearchDialog::goToFound()
{
    // The filter's Enter goes to what was found, not on to "Sair": the one
    // row found is picked, several are there to choose from; with none the
    // typing goes on.
    if (!m_query->Active() || m_query->IsEmpty())
        return;
    if (m_query->RecordCount() == 1) {
        pickByEnter();
        return;
    }
    DBGrid1->setFocus(Qt::TabFocusReason);
}
