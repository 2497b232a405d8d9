#pragma once

#include "app/searchpick.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// A small modal search: a prompt and an upper-case edit in the header, a
// button to leave, and a grid that narrows as the user types. A double-click
// or Enter on a row hands the row's code to the field its opener named
// (TfrmModelo::openSearch, SearchTarget) and closes the dialog. Enter in the
// edit goes to the rows found: the only one is picked at once (unless the
// search keeps the focus in its edit, Setup::enterStaysInEdit).
class SearchDialog : public TfrmModelo, public platform::Takes<SearchTarget>
{
    Q_OBJECT

public:
    enum class Match { Prefix, Contains };

    QLabel *promptLabel = nullptr;
    QLineEdit *searchEdit = nullptr;
    QPushButton *exitButton = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *query() const { return m_query; }

    // The edit's change: the list again with the typed text.
    virtual void search();
    // Double-click or Enter on a row.
    virtual void pick();
    // Enter on a row, or on the one row the edit's Enter found: a pick as a
    // double-click makes it, unless a search hands it over otherwise.
    virtual void pickByEnter();
    void leave();
    // The opener's step after a pick runs with the search off the screen: a
    // question it asks stands over the opener alone.
    void prepare(const SearchTarget &target) override;

    struct Setup
    {
        QString objectName;
        QString caption;
        QSize clientSize{560, 400};
        QString prompt;
        QString editName;
        QString exitName;
        QString exitCaption;
        bool escCloses = false;
        QString queryName;
        QString sql; // names :texto
        // The table and key of the rows listed (the alias the statement
        // gives the table, when it does), or why they are no table's.
        QString shownTable;
        QString shownKey;
        QString shownAlias;
        QString showsNoRows;
        Match match = Match::Prefix;
        QList<platform::GridColumn> columns;
        QString pickField;
        bool searchAtCreation = true; // else the grid stays empty until the first key
        // Enter in the edit runs the search instead of every key typed: for
        // lists too long to read again at each key.
        bool searchOnEnter = false;
        // Enter in the edit leaves the focus there, whatever it found; Down
        // goes to the rows.
        bool enterStaysInEdit = false;
    };

protected:
    SearchDialog(QWidget *owner, const Setup &setup);
    // The last step of a dialog's constructor.
    void FormCreate();
    // Binds the typed text (and whatever else the dialog's SQL names).
    virtual void bindSearch(const QString &text);
    QHBoxLayout *header() const { return m_header; }
    // Where the pick goes, as the opener gave it.
    const SearchTarget &target() const { return m_target; }

    void FormKeyDown(QKeyEvent *event) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void goToFound();

    Setup m_setup;
    SearchTarget m_target;
    platform::Query *m_query = nullptr;
    QHBoxLayout *m_header = nullptr;
};
