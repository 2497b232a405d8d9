#include "platform/data/binders.h"

#include "platform/application.h"
#include "platform/data/captions.h"
#include "platform/data/columntext.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

bool editing(const Query *query)
{
    return query && query->Editing();
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------- text limits

namespace {

// The characters the field's column holds when it is a text column of the
// dataset's table (char, varchar); 0 otherwise. The TEXT types count bytes,
// and what passes them is refused as the control is left.
qsizetype textWidth(Query *query, const Field *field)
{
    const std::optional<ColumnInfo> column = field && query ? query->columnOf(*field) : std::nullopt;
    if (!column || column->maxChars <= 0)
        return 0;
    return column->dataType == QLatin1String("varchar") || column->dataType == QLatin1String("char")
               ? column->maxChars
               : 0;
}

// Takes out of `text` the characters past `limit`, whole, from those that
// went in just before `pos` (what was typed or pasted), else from its end;
// `pos` follows. Returns where the characters taken out began and ended.
std::pair<qsizetype, qsizetype> cutPastLimit(QString &text, qsizetype &pos, qsizetype limit)
{
    qsizetype excess = characterCount(text) - limit;
    if (excess <= 0)
        return {pos, pos};
    qsizetype start = std::clamp<qsizetype>(pos, 0, text.size());
    const qsizetype end = start;
    for (; excess > 0 && start > 0; --excess) {
        --start;
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate())
            --start;
    }
    text.remove(start, end - start);
    pos = start;
    if (excess > 0) {
        text = cutToChars(text, limit);
        pos = std::min(pos, text.size());
    }
    return {start, end};
}

} // namespace

FieldBinder::FieldBinder(QObject *control, Query *query, const QString &fieldName)
    : QObject(control), m_query(query), m_fieldName(fieldName)
{
    connect(query, &Query::dataChanged, this, [this](const Field *changed) {
        if (!changed || changed->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
            refresh();
    });
    // Every change of state but the start of an edit is followed by a change
    // of the whole row, which shows it; an edit starts on the values shown.
    connect(query, &Query::stateChanged, this, [this] {
        if (!m_writing)
            m_before.reset();
    });
}

Field *FieldBinder::field() const
{
    return m_query ? m_query->FindField(m_fieldName) : nullptr;
}

void FieldBinder::refresh()
{
    if (m_writing)
        return;
    m_before.reset();
    m_holdsRefused = false;
    show();
}

void FieldBinder::writeTyped(const QString &text)
{
    Field *f = field();
    if (!m_before)
        m_before = f->editState();
    if (f->setText(text))
        return;
    const Field::EditState now = f->editState();
    if (now.assigned != m_before->assigned || isNullValue(now.value) != isNullValue(m_before->value)
        || now.value != m_before->value)
        f->restoreEditState(*m_before);
}

bool FieldBinder::acceptText(const QString &text, QWidget *control)
{
    const Field *f = field();
    // The text shown, untouched, first: it is what almost every field holds.
    if (!f || !editing(m_query) || text == f->DisplayText() || text == f->AsString())
        return true;
    const QString error = f->textError(text);
    if (error.isEmpty())
        return true;
    refuse(error, control);
    return false;
}

void FieldBinder::refuse(const QString &error, QWidget *control)
{
    m_holdsRefused = true;
    platform::Warn(nullptr, namingField(error, controlCaption(control)), platform::titles::Atencao);
    // Sent back by the box, as its closing gives the focus back: the control
    // a Tab or a click had reached was not left by the person, so its own
    // exit step does not run.
    control->setFocus(Qt::ActiveWindowFocusReason);
}

bool FieldBinder::beginWrite()
{
    if (!m_query || !field())
        return false;
    const bool starts = m_query->autoEdit() || (m_startsEdit && !m_query->IsEmpty());
    if (m_query->State() == DatasetState::Browse && starts && !m_query->updateTable().isEmpty())
        m_query->Edit();
    return editing(m_query);
}

bool FieldBinder::write(const QVariant &value)
{
    if (!beginWrite())
        return false;
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    // A text from elsewhere is cut to what the column holds, by characters.
    const qsizetype width = value.typeId() == QMetaType::QString ? textWidth(m_query, field()) : 0;
    field()->setValue(width > 0 ? QVariant(cutToChars(value.toString(), width)) : value);
    m_writing = false;
    m_holdsRefused = false;
    show();
    return true;
}

bool holdsRefusedText(const QObject *control)
{
    const auto *binder =
        control ? control->findChild<const FieldBinder *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return binder && binder->holdsRefused();
}

// ---------------------------------------------------------------- EditBinder

// The edit's validator while its column has a width: the validator the
// window gave the edit (its letter case) first, then the characters past the
// limit taken out where they went in, just before the cursor, whole.
class CharacterLimit : public QValidator
{
public:
    explicit CharacterLimit(QObject *parent) : QValidator(parent) {}

    void setInner(QValidator *inner) { m_inner = inner; }
    void setLimit(qsizetype limit) { m_limit = limit; }
    qsizetype limit() const { return m_limit; }

    State validate(QString &input, int &pos) const override
    {
        const State state = m_inner ? m_inner->validate(input, pos) : Acceptable;
        if (state == Invalid || m_limit <= 0)
            return state;
        qsizetype at = pos;
        cutPastLimit(input, at, m_limit);
        pos = int(at);
        return state;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<QValidator> m_inner;
    qsizetype m_limit = 0;
};

namespace {

// QLineEdit's own length when nobody gave it one.
constexpr int kNoLength = 32767;

// A masked edit left blank still reads its separators ("//" for a date, "()-"
// for a phone): that is no value, not a text to judge.
QString typedText(const QLineEdit *edit)
{
    const QString text = edit->text();
    if (edit->inputMask().isEmpty())
        return text;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return text;
    }
    return QString();
}

} // namespace

EditBinder::EditBinder(QLineEdit *edit, Query *query, const QString &fieldName)
    : FieldBinder(edit, query, fieldName), m_edit(edit)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] {
        m_writing = true;
        // Half-typed text that does not read yet is judged when the edit is left.
        // The edit's text, not the signal's: a mask may have laid it out since.
        guarded([&] {
            if (beginWrite())
                writeTyped(typedText(m_edit));
        });
        m_writing = false;
        if (!editing(m_query))
            show();
    });
    connect(edit, &QLineEdit::editingFinished, this, &EditBinder::commit);
    // A figure typed into a number column a person types into (one with a
    // rule: a code has none): "." and "," type its decimal mark, once.
    onKeyPress(edit, [this](QChar &key) {
        const Field *f = field();
        if (!f || !m_edit->inputMask().isEmpty() || !m_edit->property("digitMask").toString().isEmpty())
            return;
        if (const std::optional<TypedNumber> rule = f->typedNumber())
            decimalKey(key, textBesideSelection(m_edit), rule->mark);
    });
    if (query)
        query->addInputCheck(this, [this] { return acceptText(typedText(m_edit), m_edit); });
    show();
}

qsizetype EditBinder::characterLimit()
{
    limitTyping();
    return m_limit ? m_limit->limit() : 0;
}

void EditBinder::limitTyping()
{
    if (!m_edit->inputMask().isEmpty())
        return;
    const qsizetype width = textWidth(m_query, field());
    if (width == 0)
        return;
    // A length the window gave the edit counts UTF-16 units, and the edit
    // cuts at it inside a character: it becomes this limit, in characters,
    // and the edit's own length leaves room for every one of them.
    if (const int length = m_edit->maxLength(); length != kNoLength && (!m_limit || length != m_limit->limit() * 2))
        m_declared = m_declared > 0 ? std::min(m_declared, length) : length;
    const qsizetype limit = m_declared > 0 ? std::min<qsizetype>(m_declared, width) : width;
    if (!m_limit)
        m_limit = new CharacterLimit(m_edit);
    // The window may have given the edit a validator since (its letter case).
    if (m_edit->validator() != m_limit) {
        m_limit->setInner(const_cast<QValidator *>(m_edit->validator()));
        m_edit->setValidator(m_limit);
    }
    m_limit->setLimit(limit);
    if (const int room = int(std::min<qsizetype>(limit * 2, kNoLength)); m_edit->maxLength() != room)
        m_edit->setMaxLength(room);
}

void EditBinder::commit()
{
    Field *f = field();
    if (!f || !editing(m_query))
        return;
    // Left for "Cancelar" or "Sair" (one that writes tells a figure its column
    // refuses through its save, and asks): the typing is given up, and a box about
    // it would stand in the way out. Text still refused stays in the edit,
    // where Post refuses it should the row be saved after all.
    if (leavesWindow(QApplication::focusWidget()))
        return;
    const QString text = typedText(m_edit);
    // What the field holds, untouched (a figure the program worked out, with
    // the decimals it keeps): nothing was typed, so there is nothing to judge.
    if (text == f->AsString() || text == f->DisplayText()) {
        m_before.reset();
        m_holdsRefused = false;
        show();
        return;
    }
    QString error;
    m_writing = true;
    guarded([&] {
        error = f->textError(text);
        if (error.isEmpty())
            f->setText(text);
        else if (m_before)
            f->restoreEditState(*m_before);
    });
    m_writing = false;
    m_before.reset();
    if (error.isEmpty()) {
        m_holdsRefused = false;
        show();
        return;
    }
    // The row keeps what it held; the edit keeps what was typed, back in the
    // focus and selected, to be mended or typed over.
    refuse(error, m_edit);
    m_edit->selectAll();
}

void EditBinder::show()
{
    // The row takes typing: its Post reads the table's columns anyway.
    if (editing(m_query))
        guarded([this] { limitTyping(); });
    const Field *f = field();
    const QString text = !f ? QString() : (m_edit->hasFocus() ? f->AsString() : f->DisplayText());
    if (m_edit->text() != text) {
        m_edit->setText(text);
        // Read from its start, as a field not being typed in shows a text
        // longer than it is wide.
        if (!m_edit->hasFocus())
            m_edit->setCursorPosition(0);
    }
}

bool EditBinder::eventFilter(QObject *watched, QEvent *event)
{
    // A focused edit being destroyed tells its own focus-out from the
    // widget's destructor, when it is a line edit no more: nothing to show.
    if (watched == m_edit && qobject_cast<QLineEdit *>(watched) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The focus-out reaches us before the edit's own editingFinished, which
        // judges the typed text (after any input mask has laid it out) and then
        // shows the display format: redrawing here would throw the typing away.
        if (event->type() == QEvent::FocusOut && editing(m_query))
            return FieldBinder::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn)
            guarded([this] { limitTyping(); });
        // Text typed and not yet judged stays as typed: keys held while a box
        // stood reach the edit before the focus change that raised the box
        // has ended, and its focus-in comes after them.
        if (!m_writing && !m_holdsRefused && !m_before)
            show();
    }
    return FieldBinder::eventFilter(watched, event);
}

// ---------------------------------------------------------------- CheckBoxBinder

CheckBoxBinder::CheckBoxBinder(QCheckBox *box, Query *query, const QString &fieldName,
                               const QString &checked, const QString &unchecked)
    : FieldBinder(box, query, fieldName), m_box(box), m_checked(checked), m_unchecked(unchecked)
{
    connect(box, &QCheckBox::clicked, this, [this](bool on) {
        m_writing = true;
        guarded([&] {
            if (beginWrite())
                field()->setValue(on ? m_checked : m_unchecked);
        });
        m_writing = false;
        show();
    });
    show();
}

void CheckBoxBinder::show()
{
    const Field *f = field();
    m_box->setChecked(f && f->AsString().trimmed().compare(m_checked, Qt::CaseInsensitive) == 0);
}

// ---------------------------------------------------------------- LookupComboBinder

LookupComboBinder::LookupComboBinder(QComboBox *combo, Query *query, const QString &fieldName,
                                     Query *list, const QString &keyField, const QString &listField)
    : FieldBinder(combo, query, fieldName), m_combo(combo), m_list(list), m_keyField(keyField),
      m_listField(listField)
{
    connect(list, &Query::rowsReset, this, &LookupComboBinder::fill);
    connect(list, &Query::rowsChanged, this, &LookupComboBinder::fill);
    connect(combo, &QComboBox::activated, this, [this](int index) {
        const QVariant key = m_combo->itemData(index);
        m_writing = true;
        guarded([&] {
            if (beginWrite()) {
                field()->setValue(key);
                m_list->Locate(m_keyField, key);
            }
        });
        m_writing = false;
        show();
    });
    fill();
}

void LookupComboBinder::fill()
{
    m_combo->clear();
    const Field *key = m_list ? m_list->FindField(m_keyField) : nullptr;
    const Field *text = m_list ? m_list->FindField(m_listField) : nullptr;
    if (key && text) {
        for (int row = 0; row < m_list->RecordCount(); ++row)
            m_combo->addItem(text->displayTextOf(m_list->valueAt(row, text->index())),
                             m_list->valueAt(row, key->index()));
    }
    show();
}

void LookupComboBinder::show()
{
    const Field *f = field();
    int found = -1;
    if (f) {
        const QVariant value = f->value();
        for (int i = 0; i < m_combo->count() && found < 0; ++i) {
            if (sameKey(m_combo->itemData(i), value))
                found = i;
        }
    }
    m_combo->setCurrentIndex(found);
}

// ---------------------------------------------------------------- RadioGroupBinder

RadioGroupBinder::RadioGroupBinder(QButtonGroup *group, Query *query, const QString &fieldName,
                                   const QStringList &values)
    : FieldBinder(group, query, fieldName), m_group(group), m_values(values)
{
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        m_writing = true;
        guarded([&] {
            if (beginWrite() && id >= 0 && id < m_values.size())
                field()->setValue(m_values[id]);
        });
        m_writing = false;
        show();
    });
    show();
}

void RadioGroupBinder::show()
{
    const Field *f = field();
    const QString value = f ? f->AsString().trimmed() : QString();
    int id = -1;
    for (int i = 0; i < m_values.size() && id < 0; ++i) {
        if (m_values[i].compare(value, Qt::CaseInsensitive) == 0)
            id = i;
    }
    // An exclusive group cannot show "none" otherwise.
    const bool exclusive = m_group->exclusive();
    m_group->setExclusive(false);
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(m_group->id(button) == id);
    m_group->setExclusive(exclusive);
}

// ---------------------------------------------------------------- LabelBinder

LabelBinder::LabelBinder(QLabel *label, Query *query, const QString &fieldName)
    : FieldBinder(label, query, fieldName), m_label(label)
{
    show();
}

void LabelBinder::show()
{
    const Field *f = field();
    m_label->setText(f ? f->DisplayText() : QString());
}

// ---------------------------------------------------------------- MemoBinder

MemoBinder::MemoBinder(QPlainTextEdit *memo, Query *query, const QString &fieldName)
    : FieldBinder(memo, query, fieldName), m_memo(memo)
{
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_writing)
            return;
        m_writing = true;
        guarded([&] {
            if (beginWrite())
                writeTyped(limitTyping());
        });
        m_writing = false;
        if (!editing(m_query))
            show();
    });
    if (query)
        query->addInputCheck(this, [this] { return acceptText(m_memo->toPlainText(), m_memo); });
    show();
}

QString MemoBinder::limitTyping()
{
    QString text = m_memo->toPlainText();
    const qsizetype width = textWidth(m_query, field());
    if (width == 0 || characterCount(text) <= width)
        return text;
    // A document's positions count UTF-16 units, a paragraph's end one, as
    // its plain text does.
    QTextCursor cursor = m_memo->textCursor();
    qsizetype pos = cursor.position();
    const auto [start, end] = cutPastLimit(text, pos, width);
    if (start < end) {
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (m_memo->toPlainText() != text) {
        m_memo->setPlainText(text);
        cursor = m_memo->textCursor();
        cursor.movePosition(QTextCursor::End);
    }
    m_memo->setTextCursor(cursor);
    return text;
}

void MemoBinder::show()
{
    const Field *f = field();
    const QString text = f ? f->AsString() : QString();
    if (m_memo->toPlainText() != text) {
        m_writing = true;
        m_memo->setPlainText(text);
        m_writing = false;
    }
}

} // namespace platform
