/*
 * Reads, shows and changes the values of a dataset's row. A Field takes its value from the query
 * by column index and finds its label, format and typing rule in the query by lower-case name.
 * Typed text goes through parse, then setValue, then Query::setCurrentValue, which needs the
 * dataset in Edit or Insert. The row read is the one m_readRow points at, when set, and otherwise
 * the one under the cursor, so the same Field objects serve any row.
 */
#include "platform/data/query.h"

#include "platform/data/queryvalues.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

using namespace datasetvalues;

// ---------------------------------------------------------------- Field

bool Field::isFloat() const
{
    return isFloatType(m_type.id());
}

bool Field::isNumeric() const
{
    return isFloat() || isIntegerType(m_type.id());
}

// An empty label counts as none, so setting "" brings the field's own name back.
QString Field::displayLabel() const
{
    const QString label = m_query->m_displayLabels.value(m_name.toLower());
    return label.isEmpty() ? m_name : label;
}

// Raises m_fieldsVersion but emits no dataChanged, unlike a change of format.
void Field::setDisplayLabel(const QString &label)
{
    m_query->m_displayLabels.insert(m_name.toLower(), label);
    ++m_query->m_fieldsVersion;
}

// The field's own format wins even when it is empty: an empty one stored for a float column
// switches the query's float format off for it, and the value is then shown by toText.
QString Field::displayFormat() const
{
    if (!m_query->m_displayFormats.isEmpty()) {
        const auto it = m_query->m_displayFormats.constFind(m_lowerName);
        if (it != m_query->m_displayFormats.constEnd())
            return *it;
    }
    return isFloat() ? m_query->m_floatFormat : QString();
}

void Field::setDisplayFormat(const QString &format)
{
    m_query->setDisplayFormat(m_name, format);
}

// A rule set on the query comes first, for whole number and float columns alike; without one, only
// a float column with a format gets a rule, made from that format.
std::optional<TypedNumber> Field::typedNumber() const
{
    if (!isNumeric())
        return std::nullopt;
    const auto rule = m_query->m_typedNumbers.constFind(m_lowerName);
    if (rule != m_query->m_typedNumbers.constEnd())
        return *rule;
    // Up to the decimals the field shows, so what is stored is what the user
    // reads. A float column neither shown by a format nor given a rule is
    // one no screen types into.
    const QString format = displayFormat();
    if (!isFloat() || format.isEmpty())
        return std::nullopt;
    return TypedNumber::amount(decimalsOfMask(format));
}

Qt::Alignment Field::alignment() const
{
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant Field::value() const
{
    return m_query->currentValue(m_index);
}

// The As... readers turn null into 0, "" or an invalid date, so this is the way to tell a null
// from a real zero.
bool Field::IsNull() const
{
    return isNull(value());
}

QString Field::AsString() const
{
    return toText(value());
}

qint64 Field::AsInteger() const
{
    return toInteger(value());
}

double Field::AsFloat() const
{
    return toFloat(value());
}

// Goes through the double, and Money::fromDouble throws std::overflow_error for a figure it cannot
// hold; parse relies on that to refuse such input.
Money Field::AsMoney() const
{
    return Money::fromDouble(AsFloat());
}

QDate Field::AsDate() const
{
    // A date column's own value, without the detour through the time zone.
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return toDateTime(v).date();
}

QDateTime Field::AsDateTime() const
{
    return toDateTime(value());
}

QString Field::DisplayText() const
{
    return displayTextOf(value());
}

QString Field::displayTextOf(const QVariant &value) const
{
    if (isNull(value))
        return {};
    const QString format = displayFormat();
    if (!format.isEmpty() && isNumeric()) {
        // The last formatted text is kept per field, with the format and number it came from. Bits
        // are compared rather than values because 0.0 == -0.0 though their signs differ, and a NaN
        // never equals itself.
        const double number = toFloat(value);
        // The very same bits give the very same text.
        if (m_shown && std::memcmp(&m_shown->number, &number, sizeof number) == 0 &&
            m_shown->format == format)
            return m_shown->text;
        m_shown = Shown{format, number, FormatFloat(format, number)};
        return m_shown->text;
    }
    return toText(value);
}

void Field::setValue(const QVariant &value)
{
    m_query->setCurrentValue(m_index, value);
}

// Stores nothing and returns false when the text is refused; textError gives the reason for the
// same text. Throws, as setValue does, when the text is good but the record is not being edited.
bool Field::setText(const QString &text)
{
    const std::optional<QVariant> value = parse(text, nullptr);
    if (!value)
        return false;
    setValue(*value);
    return true;
}

// Runs the same parse as setText without storing, so the two agree on what is accepted; "" means
// accepted.
QString Field::textError(const QString &text) const
{
    QString error;
    parse(text, &error);
    return error;
}

// Turns typed text into the value to store. An empty optional is a refusal, with the reason in
// `error` when given; an optional holding an invalid QVariant is an accepted null, which is what
// blank text gives in a number or date column.
std::optional<QVariant> Field::parse(const QString &text, QString *error) const
{
    const auto refuse = [&](const QString &message) -> std::optional<QVariant> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const auto invalid = [&] {
        return refuse(QStringLiteral("'%1' não é um valor válido para este campo.").arg(text));
    };
    const auto outOfRange = [&] {
        return refuse(
            QStringLiteral("'%1' está fora da faixa de valores deste campo.").arg(text.trimmed()));
    };
    const QString trimmed = text.trimmed();
    const int id = m_type.id();
    // Empty for a field that has no column in the update table; the range then comes from the
    // driver's type and no length is checked.
    const std::optional<ColumnInfo> column = m_query->columnOf(*this);
    if (isFloatType(id) || isIntegerType(id)) {
        if (trimmed.isEmpty())
            return QVariant();
        // Judged as typed, in the words every figure field uses, so the
        // refusal quotes what the user sees; a whole number column only by a
        // rule given to it (a code has none).
        const std::optional<TypedNumber> rule = typedNumber();
        if (rule) {
            if (const QString refused = typedNumberError(trimmed, *rule); !refused.isEmpty())
                return refuse(refused);
        }
        // Thousands dots and a pasted decimal dot read as on every screen.
        const std::optional<QString> typed = typedNumberText(trimmed, rule ? rule->mark : u',');
        if (!typed)
            return invalid();
        const QString &number = *typed;
        if (isFloatType(id)) {
            const auto d = TryStrToFloat(number, u',');
            if (!d)
                return invalid();
            // Called only for its exception: the Money made here is dropped and the double itself
            // is stored.
            try {
                Money::fromDouble(*d);
            } catch (const std::overflow_error &) {
                return outOfRange();
            }
            return QVariant(*d);
        }
        // Whole numbers are read as such, never through a double, which
        // would change the digits of a long code.
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        qint64 n = 0;
        // 9007199254740993, for example, would become 9007199254740992 as a double. Once the
        // pattern has matched, toLongLong can fail only by overflow, hence the range message and
        // not the invalid one.
        if (whole.match(number).hasMatch()) {
            bool ok = false;
            n = number.toLongLong(&ok);
            if (!ok)
                return outOfRange();
        } else {
            // Reached by figures with a decimal part: "12,0" is taken as 12, "12,5" is refused.
            const auto d = TryStrToFloat(number, u',');
            // Whether the figure is whole, for a whole number column: not a
            // money figure.
            if (!d || *d != std::trunc(*d))
                return invalid();
            // 9e15 lies just under 2^53 (9007199254740992), up to which a double holds each whole
            // number exactly, so the cast below neither rounds nor overflows.
            if (std::fabs(*d) > 9e15)
                return outOfRange();
            n = qint64(*d);
        }
        // An unsigned tinyint column gives 0 to 255, so 300 is refused here although it reads well
        // as a number.
        const auto [low, high] = integerRange(column ? &*column : nullptr, id);
        if (n < low || n > high)
            return outOfRange();
        return QVariant(n);
    }
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        if (trimmed.isEmpty())
            return QVariant();
        // A typed date is read as every date field reads it.
        if (const std::optional<QDate> typed = TryStrToDate(trimmed))
            return id == QMetaType::QDate ? QVariant(*typed) : QVariant(typed->startOfDay());
        // Text that is not a plain date, such as "2024-03-05 14:30:00", is tried with its time; a
        // date column then keeps only the day.
        const QDateTime dt = toDateTime(trimmed);
        if (!dt.isValid())
            return invalid();
        return id == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
    }
    // Other columns take the text as typed: spaces at the ends are kept and counted in the length,
    // and empty text is stored as an empty string, not as null.
    if (column) {
        if (const QString tooLong = lengthError(*column, text); !tooLong.isEmpty())
            return refuse(tooLong);
    }
    return QVariant(text);
}

// Pairs the value with its assigned mark, so that undoing an edit can bring back both; a mark not
// yet held reads as false.
Field::EditState Field::editState() const
{
    return {value(),
            m_query->m_assigned.size() > size_t(m_index) && m_query->m_assigned[size_t(m_index)]};
}

void Field::restoreEditState(const EditState &state)
{
    // The value must go first: setValue marks the field as assigned, and the next line then puts
    // the saved mark back. m_modified stays true.
    setValue(state.value);
    m_query->m_assigned[size_t(m_index)] = state.assigned;
}

// ---------------------------------------------------------------- fields

Field &Query::fieldAt(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DatasetError(
            QStringLiteral("%1: campo %2 fora da lista.").arg(objectName()).arg(index));
    return *m_fields[size_t(index)];
}

// Finds a field whatever the letter case, the first one winning when two share a name. Answers are
// kept by the exact spelling asked for, misses included as null, so m_fieldByName must be emptied
// whenever m_fields changes, or it would return dangling or outdated pointers.
Field *Query::FindField(const QString &name) const
{
    if (const auto known = m_fieldByName.constFind(name); known != m_fieldByName.cend())
        return *known;
    Field *found = nullptr;
    for (const auto &f : m_fields) {
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            found = f.get();
            break;
        }
    }
    m_fieldByName.insert(name, found);
    return found;
}

Field &Query::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return *f;
    throw DatasetError(QStringLiteral("%1: campo '%2' não encontrado.").arg(objectName(), name));
}

// The query keeps ownership; the pointers last only as long as its field list.
QList<Field *> Query::fields() const
{
    QList<Field *> list;
    for (const auto &f : m_fields)
        list.append(f.get());
    return list;
}

void Query::setDisplayFormat(const QString &fieldName, const QString &format)
{
    m_displayFormats.insert(fieldName.toLower(), format);
    ++m_fieldsVersion;
    // A null field means that the change is not confined to one column.
    if (Active())
        Q_EMIT dataChanged(nullptr);
}

// Emits nothing: the rule changes what parse accepts, not the text shown.
void Query::setTypedNumber(const QString &fieldName, const TypedNumber &rule)
{
    m_typedNumbers.insert(fieldName.toLower(), rule);
}

void Query::setFloatDisplayFormat(const QString &format)
{
    m_floatFormat = format;
    ++m_fieldsVersion;
    if (Active())
        Q_EMIT dataChanged(nullptr);
}

// Gives an invalid QVariant, which reads as null, when there is no row or the row holds no such
// column.
QVariant Query::currentValue(int index) const
{
    const Row *row = m_readRow;
    if (!row && m_cursor >= 0 && size_t(m_cursor) < m_visible.size())
        row = m_visible[size_t(m_cursor)];
    return row && index < row->values.size() ? row->values[index] : QVariant();
}

// Reads by position among the visible rows, leaving the cursor and m_readRow alone.
QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_visible.size())
        return {};
    const QVariantList &values = m_visible[size_t(row)]->values;
    return column >= 0 && column < values.size() ? values[column] : QVariant();
}

// Runs `read` with every Field of the query answering for the given row, without moving the cursor
// or emitting signals. The earlier m_readRow comes back even if `read` throws, so calls can nest.
// Out of range, `read` is not called.
void Query::readRow(int row, const std::function<void()> &read) const
{
    if (row < 0 || size_t(row) >= m_visible.size())
        return;
    const Row *previous = m_readRow;
    m_readRow = m_visible[size_t(row)];
    const auto restore = qScopeGuard([&] { m_readRow = previous; });
    read();
}

// The one place here where a row's value is written. It goes to m_editRow, not to the row under
// the cursor, and marks the field as assigned and the record as modified before listeners are
// told.
void Query::setCurrentValue(int index, const QVariant &value)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DatasetError(
            QStringLiteral("%1: o registro não está em edição nem em inserção.").arg(objectName()));
    m_editRow->values[index] = value;
    m_assigned[size_t(index)] = true;
    m_modified = true;
    Q_EMIT dataChanged(m_fields[size_t(index)].get());
}

} // namespace platform
