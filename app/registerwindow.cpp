/*
 * Runs a window that edits one table's rows, built from a Setup of names, SQL and options. The
 * constructor makes the datasets and controls; a derived class then adds its bound fields and
 * finishes with FormCreate, which opens the data. From there m_mode governs everything: setMode
 * turns buttons and fields on or off, and the button steps move between browsing, picked,
 * inserting and editing. A row chosen in the grid is found again by key in m_table, the dataset
 * that is written, unless list and table are the same dataset. Fields left during editing pass
 * through eventFilter, which stores their text and runs their exit steps.
 */
#include "app/registerwindow.h"

#include "app/fieldsteps.h"
#include "app/helddocument.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/maskedtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The order matters: the layouts take in the widgets createControls made, and connectControls
// wires those that exist. Nothing is opened here, because the derived class has yet to add its
// fields and virtual calls would not reach its overrides before its own constructor runs.
RegisterWindow::RegisterWindow(QWidget *owner, const Setup &setup)
    : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    createControls();
    layoutControls();
    connectControls();
    // A row deleted at another workstation while it is being changed: said
    // so at the next press, and the window is back to its list.
    helddocument::hold(this, [this] {
        // A row being inserted is left out: it is not in the database yet, so nobody else can have
        // deleted it. Returning false here changes nothing in the window.
        if (m_mode != Mode::Editing || !helddocument::editedRowGone(m_table))
            return false;
        // The edit is dropped before the table is read again, and the mode is back to browsing
        // before the message shows, so the window behind the box no longer offers Salvar for a row
        // that is gone.
        m_table->Cancel();
        m_table->Refresh();
        refreshList();
        setMode(Mode::Browsing);
        platform::Warn(this, QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado."),
                       platform::titles::Atencao);
        return true;
    });
}

void RegisterWindow::createControls()
{
    m_table = dataset(m_setup.tableName, m_setup.tableSql);
    // Posts go to updateTable, finding the row by keyField; the same key later links a list row to
    // its row in this table.
    m_table->setUpdateTable(m_setup.updateTable, m_setup.keyField);
    // Only Novo and Editar put the row into editing, or a field whose binder
    // may start the edit by itself: the window then follows the row.
    m_table->setAutoEdit(false);
    // Refused because another workstation changed the row meanwhile, the
    // edit shows the row as it now is under what the clerk typed, and the
    // same "Salvar" saves what the clerk then sees: nothing typed is lost,
    // and nothing only loaded is written back over the other desk's change.
    m_table->setAfterChange(platform::Query::AfterChange::ReadAgainUnderTyping);
    // Covers edits started by a binder rather than by Editar. The isEditing test keeps a window
    // already inserting or editing from switching mode a second time.
    connect(m_table, &platform::Query::stateChanged, this, [this](platform::DatasetState state) {
        if (!isEditing() && state == platform::DatasetState::Edit)
            setMode(Mode::Editing);
    });
    // With no list SQL both pointers name one dataset. Many steps below test m_list == m_table,
    // since reopening or searching the list would then disturb the edited table itself.
    m_list = m_setup.listSql.isEmpty() ? m_table : dataset(m_setup.listName, m_setup.listSql);
    // The list shows the register's rows, other tables' columns beside them.
    if (m_list != m_table)
        m_list->setShownRows(m_setup.updateTable, m_setup.keyField, m_setup.listAlias);

    // A button with an empty name stays nullptr, so code that uses these pointers has to test them
    // first.
    auto command = [this](const CommandButton &c, int picture) -> QPushButton * {
        return c.name.isEmpty() ? nullptr
                                : HeaderButton(c.name.toLatin1().constData(), c.caption, picture);
    };
    btnNovo = command(m_setup.novo, 0);
    btnAlterar = command(m_setup.alterar, 1);
    btnSalvar = command(m_setup.salvar, 2);
    btnCancelar = command(m_setup.cancelar, 3);
    btnExcluir = command(m_setup.excluir, 4);
    btnSair = command(m_setup.sair, 6);

    // With pages, the tab widget takes over both parentless widgets when they are added as tabs.
    // Without pages they sit directly in Panel2, and PageControl1 stays nullptr, which is how
    // showDetails and showList know there is nothing to switch.
    if (m_setup.pages) {
        PageControl1 = new QTabWidget(Panel2);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        tsDetalhes = new QWidget;
        tsListagem = new QWidget;
        PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));
        PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    } else {
        tsDetalhes = new QWidget(Panel2);
        tsListagem = new QWidget(Panel2);
    }
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsListagem->setObjectName(QStringLiteral("tsListagem"));

    // The prompt is made together with the edit, so a test of m_searchEdit covers both.
    if (!m_setup.searchEditName.isEmpty()) {
        m_searchPrompt = new QLabel(m_setup.searchPrompt, tsListagem);
        m_searchEdit = new QLineEdit(tsListagem);
        m_searchEdit->setObjectName(m_setup.searchEditName);
        setCharCase(m_searchEdit, CharCase::Upper);
    }
    if (!m_setup.gridCaption.isEmpty())
        m_gridCaption = new QLabel(m_setup.gridCaption, tsListagem);
    DBGrid1 = new platform::DBGrid(tsListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(m_list, m_setup.listColumns);
}

void RegisterWindow::layoutControls()
{
    setClientSize(m_setup.clientSize.width(), m_setup.clientSize.height());
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    // May hold nullptr for buttons this register leaves out; both loops below skip them.
    QList<QPushButton *> buttons{btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair};
    // A given order must name each button the register has, because a button it does not name
    // never enters the layout. Names without a button are passed over: an order of "btnSair",
    // "btnX", "btnNovo" gives Sair, then Novo.
    if (!m_setup.buttonOrder.isEmpty()) {
        QList<QPushButton *> ordered;
        for (const QString &name : std::as_const(m_setup.buttonOrder)) {
            for (QPushButton *b : std::as_const(buttons)) {
                if (b && b->objectName() == name)
                    ordered << b;
            }
        }
        buttons = ordered;
    }
    for (QPushButton *b : std::as_const(buttons)) {
        if (b)
            header->addWidget(b);
    }
    header->addStretch(1);

    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    if (PageControl1) {
        body->addWidget(PageControl1);
    } else {
        body->addWidget(tsDetalhes);
        // The stretch of 1 gives spare height to the list, while the details keep the height they
        // need.
        body->addWidget(tsListagem, 1);
    }

    auto *details = new QVBoxLayout(tsDetalhes);
    // Made here, before any field exists, because place and captionOf work on this grid without
    // testing it for nullptr.
    m_detailsGrid = new QGridLayout;
    details->addLayout(m_detailsGrid);
    details->addStretch(1);

    m_listLayout = new QVBoxLayout(tsListagem);
    if (m_searchEdit) {
        m_listLayout->addWidget(m_searchPrompt);
        m_listLayout->addWidget(m_searchEdit);
    }
    if (m_gridCaption)
        m_listLayout->addWidget(m_gridCaption);
    m_listLayout->addWidget(DBGrid1, 1);
}

void RegisterWindow::connectControls()
{
    // These point to virtual methods, so a call through them reaches a derived class's override of
    // the step.
    const std::pair<QPushButton *, void (RegisterWindow::*)()> handlers[] = {
        {btnNovo, &RegisterWindow::btnNovoClick},         {btnAlterar, &RegisterWindow::btnAlterarClick},
        {btnSalvar, &RegisterWindow::btnSalvarClick},     {btnCancelar, &RegisterWindow::btnCancelarClick},
        {btnExcluir, &RegisterWindow::btnExcluirClick},   {btnSair, &RegisterWindow::btnSairClick}};
    for (const auto &[b, handler] : handlers) {
        if (b)
            onClick(b, handler);
    }
    // Each keystroke reads the list again. The guarded call keeps an exception from a failed query
    // from escaping into Qt's signal delivery.
    if (m_searchEdit)
        connect(m_searchEdit, &QLineEdit::textChanged, this,
                [this] { platform::guarded([this] { listSearch(); }); });
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
}

// A list of its own does not need m_table open: with openTableAtCreation false the table is opened
// later, by Novo or by locateInTable. When the grid shows the table itself it is opened here
// regardless of that setting.
void RegisterWindow::FormCreate()
{
    if (m_setup.openTableAtCreation || m_list == m_table)
        m_table->Open();
    if (m_list != m_table) {
        // A searching list has a :texto parameter that needs a value before opening, which
        // listSearch binds.
        if (m_setup.like == Like::None)
            m_list->Open();
        else
            listSearch();
    }
    // Comes last so that fields added by the derived constructor are in m_dataFields and get
    // disabled.
    setMode(Mode::Browsing);
}


// ---------------------------------------------------------------- modes

RegisterWindow::ButtonStates RegisterWindow::buttonStates(Mode mode) const
{
    // Every flag starts false, so a case names just what it turns on. None of them sets excluir: a
    // register with a delete button has to override this to enable it.
    ButtonStates s;
    switch (mode) {
    case Mode::Browsing:
        s.novo = s.sair = true;
        break;
    case Mode::Picked:
        s.novo = s.alterar = s.sair = true;
        break;
    case Mode::Inserting:
    case Mode::Editing:
        s.salvar = s.cancelar = true;
        break;
    }
    return s;
}

void RegisterWindow::setMode(Mode mode)
{
    // Stored before the calls below, since both the button states and isEditing are worked out
    // from m_mode.
    m_mode = mode;
    refreshButtons();
    setFieldsEnabled(isEditing());
    // A grid over the edited table would move, and so save, the row being
    // edited behind Salvar's back.
    if (m_list == m_table)
        DBGrid1->setEnabled(!isEditing());
}

void RegisterWindow::refreshButtons()
{
    applyButtons(buttonStates(m_mode));
}

void RegisterWindow::applyButtons(const ButtonStates &states)
{
    const QList<QPair<QPushButton *, bool>> all{
        {btnNovo, states.novo},         {btnAlterar, states.alterar}, {btnSalvar, states.salvar},
        {btnCancelar, states.cancelar}, {btnExcluir, states.excluir}, {btnSair, states.sair}};
    for (const auto &[button, on] : all) {
        if (button)
            button->setEnabled(on);
    }
}

void RegisterWindow::setFieldsEnabled(bool enabled)
{
    // Locked fields stay in m_dataFields, so they are filtered out here each time; without the
    // test, entering an editing mode would open them for input.
    for (QWidget *w : std::as_const(m_dataFields))
        w->setEnabled(enabled && !m_lockedFields.contains(w));
}

// ---------------------------------------------------------------- steps

void RegisterWindow::btnNovoClick()
{
    // The table may still be closed when the Setup asked for it not to be opened at creation.
    if (!m_table->Active())
        m_table->Open();
    showDetails();
    m_table->Append();
    try {
        newRowDefaults();
    } catch (...) {
        // A default the server was to give (its day) never came: the row
        // begun goes, the window stays as it was and Novo begins it again.
        m_table->Cancel();
        throw;
    }
    // Has to precede the focus search: until the mode is Inserting the fields are disabled and
    // none would qualify. Locked fields stay disabled, so focus goes to the first field the user
    // can fill in.
    setMode(Mode::Inserting);
    for (QWidget *w : std::as_const(m_dataFields)) {
        if (w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus();
            break;
        }
    }
}

void RegisterWindow::btnAlterarClick()
{
    if (!m_table->Active() || m_table->IsEmpty())
        return;
    showDetails();
    // The state change this causes may already have set the Editing mode through the handler in
    // createControls; setting it again below is harmless.
    m_table->Edit();
    setMode(Mode::Editing);
}

void RegisterWindow::btnSalvarClick()
{
    // Saving does not depend on the focus leaving the current edit: its text is stored here first,
    // so the checks and the post work on what is on screen.
    commitEdits();
    // A field still holding text its column refuses says so before any other check.
    if (!m_table->inputAccepted())
        return;
    if (!validateBeforeSave())
        return;
    // A failed post keeps the row and the buttons in editing, to save again
    // or cancel.
    if (!m_table->Post())
        return;
    // The mode changes before the list is read, so if that reading fails the window is already out
    // of editing and the saved row is not offered for saving again.
    setMode(Mode::Browsing);
    refreshList();
}

void RegisterWindow::btnCancelarClick()
{
    m_table->Cancel();
    setMode(Mode::Browsing);
}

// Does nothing by default. A register with a delete button overrides it, and can use
// deleteCurrentRow for the work.
void RegisterWindow::btnExcluirClick() {}

void RegisterWindow::btnSairClick()
{
    // The dataset is closed before the window.
    m_table->Close();
    close();
}

void RegisterWindow::DBGrid1DblClick()
{
    // Picking another row during an edit would move m_table away from the row being changed.
    if (isEditing() || !m_list->Active() || m_list->IsEmpty())
        return;
    if (m_list != m_table) {
        // The list is a separate dataset, so its current row is carried over by key. If the row no
        // longer exists, the list is read again to drop it and the mode stays as it was.
        const QVariant key = m_list->FieldByName(m_setup.keyField).value();
        if (!locateInTable(key)) {
            refreshList();
            return;
        }
    }
    showDetails();
    setMode(Mode::Picked);
    // Runs after the mode is set, so an override finds the window in Picked with the table on the
    // chosen row.
    rowPicked();
}

void RegisterWindow::listSearch()
{
    if (m_list == m_table)
        return;
    // Closed, bound, then opened, so that the query runs with the new text. A list with a Like but
    // no search edit is bound with an empty text.
    m_list->Close();
    if (m_setup.like != Like::None) {
        const QString text = m_searchEdit ? m_searchEdit->text() : QString();
        m_list->bind(QStringLiteral("texto"), m_setup.like == Like::Prefix
                                                  ? platform::likePrefix(text)
                                                  : platform::likeContains(text));
    }
    m_list->Open();
}

void RegisterWindow::refreshList()
{
    // Tested here as well as in listSearch, because listSearch is virtual and an override might
    // not make the test itself.
    if (m_list == m_table)
        return;
    listSearch();
}

bool RegisterWindow::locateInTable(const QVariant &key)
{
    // The rows already read are searched first; the whole table is read again just when the key is
    // not among them, as for a record added elsewhere since. A second miss means the row is gone.
    if (!m_table->Active())
        m_table->Open();
    if (m_table->Locate(m_setup.keyField, key))
        return true;
    m_table->Refresh();
    return m_table->Locate(m_setup.keyField, key);
}

void RegisterWindow::showDetails()
{
    if (PageControl1)
        PageControl1->setCurrentWidget(tsDetalhes);
}

void RegisterWindow::showList()
{
    if (PageControl1)
        PageControl1->setCurrentWidget(tsListagem);
}

bool RegisterWindow::deleteCurrentRow(const QList<Reference> &references,
                                      const platform::Title &refusedTitle, platform::Icon refusedIcon)
{
    if (m_table->IsEmpty())
        return false;
    // Taken before the delete starts, for the reference check inside it.
    const QVariant key = m_table->FieldByName(m_setup.keyField).value();
    // What points at the row is read under a lock in the delete's own
    // transaction, so a document another workstation is writing for it is
    // either seen (and the delete refused) or written after the row is gone
    // and refused itself.
    QString refusal;
    // The callback decides the delete: false stops it, and the reason is left in refusal for use
    // afterwards. An empty refusal means no reference was found.
    const bool deleted = m_table->Delete([&] {
        refusal = firstReferenceTo(key, references, this, true);
        return refusal.isEmpty();
    });
    // The message waits until Delete has returned, so the lock is not held while the user reads
    // the box.
    if (!refusal.isEmpty()) {
        inform(refusal, refusedTitle, refusedIcon);
        return false;
    }
    return deleted;
}

platform::Button RegisterWindow::ask(const QString &text, const platform::Title &title)
{
    return platform::MessageBox(this, {.text = text, .title = title, .icon = platform::Icon::Question, .buttons = platform::Button::Yes | platform::Button::No});
}

void RegisterWindow::inform(const QString &text, const platform::Title &title, platform::Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = title, .icon = icon});
}

// ---------------------------------------------------------------- fields

void RegisterWindow::takeField(QWidget *field)
{
    // Fields are normally added while browsing, so they start disabled; one added during an edit
    // would start enabled.
    m_dataFields.append(field);
    field->setEnabled(isEditing());
}

void RegisterWindow::lockForever(QWidget *field)
{
    // The list entry is what lasts: setFieldsEnabled consults it on every change of mode.
    // Disabling the field here covers the time until the next change.
    m_lockedFields.append(field);
    field->setEnabled(false);
}

QLineEdit *RegisterWindow::dataEdit(const QString &name, const QString &field, Case charCase,
                                    int maxLength, const QString &digitMask)
{
    QLineEdit *edit = columnEdit(tsDetalhes, name, m_table, field, charCase, maxLength, digitMask);
    takeField(edit);
    return edit;
}

void RegisterWindow::commitEdits()
{
    if (!isEditing())
        return;
    // An edit with a digit mask is stored wherever the focus is, so that its text is laid into the
    // mask; any other edit is stored here just when it has the focus. Other kinds of field are
    // skipped by the cast.
    for (QWidget *w : std::as_const(m_dataFields)) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (edit && (!edit->property("digitMask").toString().isEmpty() || edit->hasFocus()))
            commitEdit(edit);
    }
}

void RegisterWindow::commitEdit(QLineEdit *edit)
{
    storeTyped(edit, m_table);
}

// The label shows its column and takes no input, so it is not passed to takeField and does not
// appear in dataFields.
QLabel *RegisterWindow::dataLabel(const QString &name, const QString &field)
{
    auto *label = new QLabel(tsDetalhes);
    label->setObjectName(name);
    label->setMinimumWidth(60);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    new platform::LabelBinder(label, m_table, field);
    return label;
}

QGroupBox *RegisterWindow::dataRadioGroup(const QString &name, const QString &title,
                                          const QString &field,
                                          const QList<QPair<QString, QString>> &items, int columns)
{
    auto *box = new QGroupBox(title, tsDetalhes);
    box->setObjectName(name);
    auto *group = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    QStringList values;
    // Fills the grid row by row: with 3 columns, item 4 goes to row 1, column 1. The button's id
    // is its index, which is also the position of its stored value in values, so the two must stay
    // in step. columns must not be zero.
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i).first, box);
        radio->setObjectName(name + QString::number(i));
        group->addButton(radio, i);
        layout::keepSizeHint(radio);
        grid->addWidget(radio, i / columns, i % columns);
        values << items.at(i).second;
    }
    new platform::RadioGroupBinder(group, m_table, field, values);
    // Kept so that buttonGroupOf can find the button group from its box.
    m_radioGroups.append({box, group});
    // The box alone is taken, since disabling a group box disables the radio buttons inside it.
    takeField(box);
    return box;
}

QButtonGroup *RegisterWindow::buttonGroupOf(QGroupBox *group) const
{
    for (const auto &[box, buttons] : m_radioGroups) {
        if (box == group)
            return buttons;
    }
    return nullptr;
}

QCheckBox *RegisterWindow::dataCheck(const QString &name, const QString &caption,
                                     const QString &field)
{
    auto *box = new QCheckBox(caption, tsDetalhes);
    box->setObjectName(name);
    new platform::CheckBoxBinder(box, m_table, field);
    takeField(box);
    return box;
}

QComboBox *RegisterWindow::dataLookup(const QString &name, const QString &field,
                                      platform::Query *list, const QString &keyField,
                                      const QString &listField)
{
    auto *combo = new QComboBox(tsDetalhes);
    combo->setObjectName(name);
    // Two datasets meet here: the choices come from list, while the chosen row's keyField is
    // stored in field of the edited table.
    new platform::LookupComboBinder(combo, m_table, field, list, keyField, listField);
    takeField(combo);
    return combo;
}

void RegisterWindow::declareFields(const QList<DataField> &fields)
{
    int column = 0;
    for (const DataField &f : fields) {
        const QString name = QString::fromLatin1(f.name);
        const QString caption = QString::fromUtf8(f.caption);
        const QString field = QString::fromLatin1(f.column);
        QWidget *made = nullptr;
        QString label = caption;
        // The variant's type picks the kind of widget, and the double dereference writes the new
        // widget into the register's own member.
        if (auto *edit = std::get_if<QLineEdit **>(&f.into))
            made = **edit = dataEdit(name, field, f.charCase, f.maxLength, f.digitMask);
        else if (auto *shown = std::get_if<QLabel **>(&f.into))
            made = **shown = dataLabel(name, field);
        else if (auto *group = std::get_if<QGroupBox **>(&f.into)) {
            // For a radio group maxLength carries the number of columns, and its default of 0
            // becomes 1 to keep the division in dataRadioGroup valid. The box shows the caption as
            // its title, so no separate label is placed.
            made = **group = dataRadioGroup(name, caption, field, f.choices, std::max(1, f.maxLength));
            label.clear();
        } else if (auto *check = std::get_if<QCheckBox **>(&f.into)) {
            made = **check = dataCheck(name, caption, field);
            label.clear();
        } else if (auto *list = std::get_if<QComboBox **>(&f.into)) {
            made = **list = dataLookup(name, field, f.lookup.list, QString::fromLatin1(f.lookup.key),
                                       QString::fromLatin1(f.lookup.shown));
        }
        if (f.maxWidth > 0)
            made->setMaximumWidth(f.maxWidth);
        // The next pair of the row stands after the pairs this field spans.
        column = f.sameLine ? m_nextColumn : 0;
        // m_nextRow is one past the current row, hence the - 1 below. The first field declared
        // must not use sameLine, or its row would be -1. Example: a first field with span 2 goes
        // to row 0, pair 0; a sameLine field after it goes to row 0, pair 2.
        if (!f.sameLine)
            ++m_nextRow;
        place(label, made, m_nextRow - 1, column, f.span);
        m_nextColumn = column + f.span;
    }
}

QLabel *RegisterWindow::captionOf(QWidget *field) const
{
    // Relies on the layout made by place, where a caption sits in the cell just left of its field.
    // Gives nullptr for a field outside the grid or one placed without a caption, such as a check
    // box.
    const int index = m_detailsGrid->indexOf(field);
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    m_detailsGrid->getItemPosition(index, &row, &column, &rows, &columns);
    QLayoutItem *left = column > 0 ? m_detailsGrid->itemAtPosition(row, column - 1) : nullptr;
    return left ? qobject_cast<QLabel *>(left->widget()) : nullptr;
}

// Each pair takes two grid columns: caption at column * 2, field right after it. The field's width
// also covers the caption cells of the further pairs it spans: column 1 with span 2 puts the
// caption in grid column 2 and the field over columns 3 to 5, so the next free pair is 3.
void RegisterWindow::place(const QString &label, QWidget *field, int row, int column, int span)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, tsDetalhes);
        // The caption stands for its field, in a refusal's words too.
        caption->setBuddy(field);
        layout::keepSizeHint(caption);
        m_detailsGrid->addWidget(caption, row, column * 2);
    }
    layout::keepSizeHint(field);
    m_detailsGrid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
}

// Steps added for the same field are all kept and run in the order they were added.
void RegisterWindow::onExit(QWidget *field, std::function<void()> step)
{
    field->installEventFilter(this);
    markExitStep(field);
    m_exitSteps.append({field, std::move(step)});
}

void RegisterWindow::paintWhileFocused(QWidget *field)
{
    field->installEventFilter(this);
    m_painted.append(field);
}

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Painting happens on every focus change, in any mode; the exit steps below have stricter
        // conditions.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_painted.contains(widget))
            paintField(widget,
                       event->type() == QEvent::FocusIn ? QColor(Qt::yellow) : QColor(Qt::white));
        // A box or another window taking the focus is no exit: the field is
        // left only for another control of this window.
        if (leftForAnotherControl(event) && isEditing() && !m_inExitStep) {
            for (const auto &[field, step] : std::as_const(m_exitSteps)) {
                if (field != watched)
                    continue;
                // A step may itself move the focus or open a box, which brings new focus events
                // here; the flag keeps those from starting another step inside this one.
                m_inExitStep = true;
                // The typed text is stored before the step runs, so the step can read the new
                // value from the row.
                if (auto *edit = qobject_cast<QLineEdit *>(watched))
                    platform::guarded([&] { commitEdit(edit); });
                runExitStep(qobject_cast<QWidget *>(watched), step);
                m_inExitStep = false;
            }
        }
    }
    // The event is passed on even when handled above, so the field still gets its own focus
    // handling.
    return TfrmModelo::eventFilter(watched, event);
}

void RegisterWindow::FormKeyDown(QKeyEvent *event)
{
    TfrmModelo::FormKeyDown(event);
    // Esc follows the Sair button: with the default button states it closes the window while
    // browsing or picked, and does nothing here during an insert or edit, when Sair is disabled.
    if (event->key() == Qt::Key_Escape && m_setup.escCloses && btnSair && btnSair->isEnabled()) {
        event->accept();
        platform::guarded([this] { btnSairClick(); });
    }
}
