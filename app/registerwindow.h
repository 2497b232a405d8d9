#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/references.h"
#include "app/charcase.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <variant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// A command button of a register as this window names and labels it. An empty
// name leaves the button out.
struct CommandButton
{
    QString name;
    QString caption;
};

// The register window every register of the product classifications, banks,
// species and employees is built on: a header of command buttons (Novo,
// Editar, Salvar, Cancelar, Excluir, Sair), a "Detalhes" page with the
// data-bound fields of the edited row and a "Listagem" page with a grid that
// narrows as the user types; a double-click or Enter on a grid row loads that
// record into "Detalhes". The fields take input only while a row is being
// inserted or edited; the buttons follow the window's mode. A register
// declares its datasets and fields and overrides only the steps its own
// rules change.
class RegisterWindow : public TfrmModelo
{
    Q_OBJECT

public:
    enum class Mode {
        Browsing,  // nothing picked: after opening, Salvar, Cancelar or Excluir
        Picked,    // a row loaded from the list, not being changed
        Inserting, // Novo
        Editing,   // Editar
    };
    struct ButtonStates
    {
        bool novo = false;
        bool alterar = false;
        bool salvar = false;
        bool cancelar = false;
        bool excluir = false;
        bool sair = false;
    };
    enum class Like { None, Prefix, Contains };

    Mode mode() const { return m_mode; }
    bool isEditing() const { return m_mode == Mode::Inserting || m_mode == Mode::Editing; }

    platform::Query *table() const { return m_table; }
    platform::Query *list() const { return m_list; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    // The fields that take input only while editing.
    QList<QWidget *> dataFields() const { return m_dataFields; }
    // The button group of a radio group made by dataRadioGroup.
    QButtonGroup *buttonGroupOf(QGroupBox *group) const;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnExcluir = nullptr; // nullptr on registers without deletion
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr; // nullptr on a register without pages
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    virtual void btnNovoClick();
    virtual void btnAlterarClick();
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    virtual void btnExcluirClick();
    virtual void btnSairClick();
    // Double-click or Enter on a grid row.
    virtual void DBGrid1DblClick();
    // The search edit's change: the list again with the typed text.
    virtual void listSearch();

    struct Setup
    {
        QString objectName;
        QString caption;
        QSize clientSize{613, 407};
        // The edited row: the whole table, written through its key.
        QString tableName; // dataset name ("tblSecao")
        QString tableSql;
        QString updateTable;
        QString keyField;
        // The list. Its SQL names :texto when the list narrows as the user
        // types; an empty list SQL makes the grid show the edited table itself.
        QString listName; // dataset name ("qryLista")
        QString listSql;
        QString listAlias; // the name the list's statement gives the table, when it gives one
        Like like = Like::None;
        QList<platform::GridColumn> listColumns;
        QString searchEditName; // empty: no search edit
        QString searchPrompt;
        QString gridCaption; // above the grid
        CommandButton novo{QStringLiteral("btnNovo"), QStringLiteral("Novo")};
        CommandButton alterar{QStringLiteral("btnAlterar"), QStringLiteral("Editar")};
        CommandButton salvar{QStringLiteral("btnSalvar"), QStringLiteral("Salvar")};
        CommandButton cancelar{QStringLiteral("btnCancelar"), QStringLiteral("Cancelar")};
        CommandButton excluir{};
        CommandButton sair{QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]")};
        // The header's order of the buttons, by their names; empty: the order above.
        QStringList buttonOrder;
        bool pages = true;     // "Detalhes" and "Listagem" pages, else one above the other
        bool escCloses = true; // Esc clicks Sair while it is enabled
        bool openTableAtCreation = true;
    };

protected:
    RegisterWindow(QWidget *owner, const Setup &setup);

    // The last step of a register's constructor, once its fields exist:
    // opens the datasets and enters the browsing mode.
    virtual void FormCreate();

    // What the buttons show in each mode. The default: Novo and Sair while
    // browsing, Editar too once a row is picked, Salvar and Cancelar while
    // inserting or editing.
    virtual ButtonStates buttonStates(Mode mode) const;
    void setMode(Mode mode);
    void refreshButtons();
    virtual void setFieldsEnabled(bool enabled);

    // Hooks of the default steps.
    virtual void newRowDefaults() {}
    // False keeps the row in editing (the hook tells the user why).
    virtual bool validateBeforeSave() { return true; }
    virtual void rowPicked() {}

    // Stores what the edits hold, laid into their masks, before a save.
    void commitEdits();
    // Reads the list again under the current search.
    void refreshList();
    // Moves the edited table to the row of the key, reading the table again
    // when another workstation added it; false when it is gone.
    bool locateInTable(const QVariant &key);
    void showDetails();
    void showList();

    // Checks the references, tells the first that still holds the current
    // row and keeps it; otherwise deletes it. True when deleted.
    bool deleteCurrentRow(const QList<Reference> &references, const platform::Title &refusedTitle,
                          platform::Icon refusedIcon);

    platform::Button ask(const QString &text, const platform::Title &title = platform::titles::Atencao);
    void inform(const QString &text, const platform::Title &title, platform::Icon icon);

    // Fields of the "Detalhes" page. Each is bound to its column of the
    // edited table, named as given and taken into dataFields().
    using Case = CharCase;
    QLineEdit *dataEdit(const QString &name, const QString &field, Case charCase = Case::Upper,
                        int maxLength = 0, const QString &digitMask = {});
    QLabel *dataLabel(const QString &name, const QString &field);
    QGroupBox *dataRadioGroup(const QString &name, const QString &title, const QString &field,
                              const QList<QPair<QString, QString>> &items, int columns = 1);
    QCheckBox *dataCheck(const QString &name, const QString &caption, const QString &field);
    QComboBox *dataLookup(const QString &name, const QString &field, platform::Query *list,
                          const QString &keyField, const QString &listField);
    // A field that is shown but never takes input (codes numbered by the database).
    void lockForever(QWidget *field);

    // A register's fields as a table, one row each, laid out on "Detalhes" in
    // the table's order: the caption on the left, the field beside it (or
    // beside the row before, with sameLine), over `span` pairs of caption and
    // field. The kind of field follows the member it goes into: an edit, a
    // label that only shows the column, a radio group of choices (caption,
    // stored value), a check box, or a list of the rows of another dataset
    // (`lookup`: the dataset, its key stored in the column, its column shown).
    using FieldTarget =
        std::variant<QLineEdit **, QLabel **, QGroupBox **, QCheckBox **, QComboBox **>;
    struct Lookup
    {
        platform::Query *list = nullptr;
        const char *key = nullptr;
        const char *shown = nullptr;
    };
    struct DataField
    {
        FieldTarget into;
        const char *name;
        const char *caption; // a check box's own text
        const char *column;
        int maxLength = 0; // edits; a radio group: its columns
        Case charCase = Case::Upper;
        bool sameLine = false;
        int maxWidth = 0; // pixels; 0: as wide as the page allows
        QList<QPair<QString, QString>> choices = {};
        QString digitMask = {};
        int span = 1;
        Lookup lookup = {};
    };
    void declareFields(const QList<DataField> &fields);
    // The caption placed beside a field, to name or hide it with the field.
    QLabel *captionOf(QWidget *field) const;


    // The step run when the field is left while the row is being edited.
    void onExit(QWidget *field, std::function<void()> step);
    // Yellow while focused, white when left.
    void paintWhileFocused(QWidget *field);

    // Label and field in a grid of label/field pairs on "Detalhes".
    void place(const QString &label, QWidget *field, int row, int column, int span = 1);
    QGridLayout *detailsGrid() const { return m_detailsGrid; }
    QVBoxLayout *listLayout() const { return m_listLayout; }

    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void applyButtons(const ButtonStates &states);
    void takeField(QWidget *field);
    void commitEdit(QLineEdit *edit);

    Setup m_setup;
    Mode m_mode = Mode::Browsing;
    bool m_inExitStep = false;
    platform::Query *m_table = nullptr;
    platform::Query *m_list = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QLabel *m_searchPrompt = nullptr;
    QLabel *m_gridCaption = nullptr;
    QList<QWidget *> m_dataFields;
    QList<QWidget *> m_lockedFields;
    QList<QPair<QWidget *, std::function<void()>>> m_exitSteps;
    QList<QWidget *> m_painted;
    QList<QPair<QGroupBox *, QButtonGroup *>> m_radioGroups;
    QGridLayout *m_detailsGrid = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    int m_nextRow = 0;
    int m_nextColumn = 0;
};
