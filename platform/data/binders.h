#pragma once

#include "platform/data/query.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform {

// Keeps a control in step with one field of a dataset's current row: it shows
// the field on every scroll and change, and writes the user's input back while
// the dataset is in Edit or Insert (typing in Browse starts Edit when the
// dataset allows it, see Query::autoEdit). Enabling the control outside
// editing is the screen's choice. A binder is a child of its control.
//
// Typed text reaches the field while it reads as the column takes it; text
// the column refuses (not a number or date, longer than the column, out of
// its range, a figure past the decimals it shows or with a sign it takes
// not: Field::typedNumber) puts back what the field held before the typing,
// so the row never holds a part of it. The control keeps showing the refused
// text, for the person to mend rather than type again, until the row is
// shown anew. While the control holds such text the dataset refuses to post
// (Query::inputAccepted): the box says why and the control takes the focus.
// Only typing is judged: the value the field holds, however many decimals
// the program gave it, is never refused, and a control left for the
// window's way out ("Cancelar", "Sair", platform/wayout.h) is not judged.
class FieldBinder : public QObject
{
    Q_OBJECT

public:
    FieldBinder(QObject *control, Query *query, const QString &fieldName);
    Query *query() const { return m_query; }
    QString fieldName() const { return m_fieldName; }
    Field *field() const; // nullptr while the dataset has no such column
    // Typing into this control starts Edit even when the dataset itself waits
    // for an explicit Edit (a field some users may change without "Editar").
    void setStartsEdit(bool on) { m_startsEdit = on; }
    // A value from elsewhere (a search's pick) into the field, as typing would
    // put it, a text cut to the characters its column holds: false, changing
    // nothing, when the dataset takes no input now.
    bool write(const QVariant &value);
    // The control shows text its field refused, left there to be mended.
    bool holdsRefused() const { return m_holdsRefused; }

protected:
    virtual void show() = 0;
    // Starts Edit when allowed; true when the dataset now takes values.
    bool beginWrite();
    void refresh();
    // Writes typed text to the field, or, when the column refuses it, puts
    // back what the field held before the typing began. Call after beginWrite.
    void writeTyped(const QString &text);
    // The check registered with the dataset for a control holding `text`:
    // true when it may be posted; otherwise the box and the focus.
    bool acceptText(const QString &text, QWidget *control);
    // A box about the refused text the control holds, the control given the
    // focus back with that text still in it.
    void refuse(const QString &error, QWidget *control);

    QPointer<Query> m_query;
    QString m_fieldName;
    bool m_writing = false; // our own write must not redraw the control
    bool m_startsEdit = false;
    // The field before the typing that is going on.
    std::optional<Field::EditState> m_before;
    // The control shows text its field refused: taking the focus back must
    // not show the field's value over it.
    bool m_holdsRefused = false;
};

// Whether a bound control shows text its field refused: a step that works
// figures out as the control is left waits until it is mended.
bool holdsRefusedText(const QObject *control);

// QLineEdit: the display text (display format) without focus, the plain value
// while focused. Text that does not read as the field's type is refused with
// a message when the edit is left.
//
// Over a text column (char, varchar) the edit takes no more characters than
// the column holds, nor than a length the window gave the edit, whichever is
// less: a key past the limit is not taken, a paste is cut to it. Characters
// are counted as the server counts them (platform/data/columntext.h), so an
// emoji at the limit goes in whole or not at all. The edit's own validator
// (its letter case) still runs first. An edit with an input mask keeps the
// mask's length.
class EditBinder : public FieldBinder
{
    Q_OBJECT

public:
    EditBinder(QLineEdit *edit, Query *query, const QString &fieldName);
    // The characters the edit takes now; 0 for no limit of its column.
    qsizetype characterLimit();

protected:
    void show() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the typed text to the field, or refuses it with a message.
    void commit();
    // Puts the limit of the column between the edit and its typing.
    void limitTyping();

    QLineEdit *m_edit;
    class CharacterLimit *m_limit = nullptr;
    // The length the window gave the edit, read as characters (0: none).
    int m_declared = 0;
};

// QCheckBox over a yes/no column ('S'/'N' unless told otherwise; the stored
// value is compared ignoring case and blanks).
class CheckBoxBinder : public FieldBinder
{
    Q_OBJECT

public:
    CheckBoxBinder(QCheckBox *box, Query *query, const QString &fieldName,
                   const QString &checked = QStringLiteral("S"),
                   const QString &unchecked = QStringLiteral("N"));

protected:
    void show() override;

private:
    QCheckBox *m_box;
    QString m_checked;
    QString m_unchecked;
};

// QComboBox listing `listField` of the rows of `list`; choosing an item writes
// its `keyField` into the bound field and moves `list` to that row. The items
// follow every new open of `list`.
class LookupComboBinder : public FieldBinder
{
    Q_OBJECT

public:
    LookupComboBinder(QComboBox *combo, Query *query, const QString &fieldName, Query *list,
                      const QString &keyField, const QString &listField);

protected:
    void show() override;

private:
    void fill();

    QComboBox *m_combo;
    QPointer<Query> m_list;
    QString m_keyField;
    QString m_listField;
};

// QButtonGroup whose button ids index `values` ("Corrente" id 0 -> 'C', ...).
class RadioGroupBinder : public FieldBinder
{
    Q_OBJECT

public:
    RadioGroupBinder(QButtonGroup *group, Query *query, const QString &fieldName,
                     const QStringList &values);

protected:
    void show() override;

private:
    QButtonGroup *m_group;
    QStringList m_values;
};

// QLabel showing the field's display text.
class LabelBinder : public FieldBinder
{
    Q_OBJECT

public:
    LabelBinder(QLabel *label, Query *query, const QString &fieldName);

protected:
    void show() override;

private:
    QLabel *m_label;
};

// QPlainTextEdit over a long text column. Over a char or varchar column it
// takes no more characters than the column holds, as EditBinder does.
class MemoBinder : public FieldBinder
{
    Q_OBJECT

public:
    MemoBinder(QPlainTextEdit *memo, Query *query, const QString &fieldName);

protected:
    void show() override;

private:
    // The memo's text, the characters past its column's width taken out of
    // what was just typed or pasted.
    QString limitTyping();

    QPlainTextEdit *m_memo;
};

} // namespace platform
