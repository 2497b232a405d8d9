#include "platform/data/query.h"

#include "platform/connection.h"
#include "platform/numbers/format.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

DatasetError::DatasetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

const QString kDeletedMeanwhile =
    QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado.");
const QString kChangedMeanwhile =
    QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Cancele para "
                   "ver como ele está agora.");

QString escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

QString quoteIdentifier(QString name)
{
    return u'`' + name.replace(u'`', QStringLiteral("``")) + u'`';
}

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

double toFloat(const QVariant &v)
{
    if (isNull(v))
        return 0;
    const int id = v.metaType().id();
    if (isFloatType(id) || isIntegerType(id))
        return v.toDouble();
    const QString text = v.toString().trimmed();
    if (auto d = TryStrToFloat(text, u'.'))
        return *d;
    if (auto d = TryStrToFloat(text, u','))
        return *d;
    return 0;
}

qint64 toInteger(const QVariant &v)
{
    if (isNull(v))
        return 0;
    const int id = v.metaType().id();
    if (isIntegerType(id))
        return v.toLongLong();
    if (isFloatType(id))
        return qint64(std::nearbyint(v.toDouble())); // the old Round: halves to even
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : qint64(std::nearbyint(toFloat(v)));
}

QString toText(const QVariant &v)
{
    if (isNull(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble(), u',');
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return {};
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QDateTime toDateTime(const QVariant &v)
{
    if (isNull(v))
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default: {
        const QString text = v.toString().trimmed();
        for (const auto &format :
             {QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("yyyy-MM-dd"),
              QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy")}) {
            const QDateTime dt = QDateTime::fromString(text, format);
            if (dt.isValid())
                return dt;
        }
        return {};
    }
    }
}

bool isIntegerColumn(const ColumnInfo &column)
{
    static const QStringList types{QStringLiteral("tinyint"),   QStringLiteral("smallint"),
                                   QStringLiteral("mediumint"), QStringLiteral("int"),
                                   QStringLiteral("integer"),   QStringLiteral("bigint"),
                                   QStringLiteral("year")};
    return types.contains(column.dataType);
}

// The values an integer column holds: its own type's range, or, for a field
// outside the update table, its driver type's.
std::pair<qint64, qint64> integerRange(const ColumnInfo *column, int metaTypeId)
{
    using L = std::numeric_limits<qint64>;
    const auto span = [](int bits, bool isUnsigned) -> std::pair<qint64, qint64> {
        if (isUnsigned)
            return {0, bits >= 64 ? L::max() : (qint64(1) << bits) - 1};
        if (bits >= 64)
            return {L::min(), L::max()};
        return {-(qint64(1) << (bits - 1)), (qint64(1) << (bits - 1)) - 1};
    };
    if (column) {
        const QString &t = column->dataType;
        const bool u = column->isUnsigned;
        if (t == QLatin1String("tinyint"))
            return span(8, u);
        if (t == QLatin1String("smallint"))
            return span(16, u);
        if (t == QLatin1String("mediumint"))
            return span(24, u);
        if (t == QLatin1String("int") || t == QLatin1String("integer"))
            return span(32, u);
        if (t == QLatin1String("bigint"))
            return span(64, u);
        if (t == QLatin1String("year"))
            return {0, 2155};
    }
    switch (metaTypeId) {
    case QMetaType::Char:
    case QMetaType::SChar:
        return span(8, false);
    case QMetaType::UChar:
        return span(8, true);
    case QMetaType::Short:
        return span(16, false);
    case QMetaType::UShort:
        return span(16, true);
    case QMetaType::Int:
        return span(32, false);
    case QMetaType::UInt:
        return span(32, true);
    case QMetaType::ULongLong:
        return span(64, true);
    case QMetaType::Bool:
        return {0, 1};
    default:
        return span(64, false);
    }
}

// Why a text does not fit its column, or "". Character columns count
// characters; the TEXT types count bytes of their character set.
QString lengthError(const ColumnInfo &column, const QString &text)
{
    if (column.maxChars <= 0)
        return {};
    const bool byBytes = column.dataType.endsWith(QLatin1String("text"));
    const bool utf8 = column.charset.startsWith(QLatin1String("utf8"));
    if (byBytes && utf8) {
        const qint64 bytes = text.toUtf8().size();
        if (bytes > column.maxBytes)
            return QStringLiteral("O texto é longo demais para este campo: cabem até %1 bytes e o "
                                  "texto tem %2 (um caractere acentuado ocupa mais de um).")
                .arg(column.maxBytes)
                .arg(bytes);
        return {};
    }
    qint64 characters = text.size();
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            --characters;
    }
    const qint64 limit = byBytes ? column.maxBytes : column.maxChars;
    if (characters > limit)
        return QStringLiteral("O texto é longo demais para este campo: cabem até %1 caracteres e "
                              "o texto tem %2.")
            .arg(limit)
            .arg(characters);
    return {};
}

const QCollator &textCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Order of two values of one column; nulls first.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const int id = a.metaType().id();
    if (isIntegerType(id) || isFloatType(id)) {
        const double x = toFloat(a), y = toFloat(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        const QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return textCollator().compare(toText(a), toText(b));
}

// The SQL with each ":name" outside quotes and comments replaced by '?', and
// the names in order of occurrence.
QString parseParameters(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            const qsizetype start = i++;
            while (i < n && sql[i] != c) {
                if (sql[i] == u'\\' && c != u'`')
                    ++i;
                ++i;
            }
            out.append(QStringView(sql).mid(start, i - start + 1));
            continue;
        }
        if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || c == u'#') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
            continue;
        }
        const bool startsName = i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_');
        const bool afterWord = i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == u':');
        if (c == u':' && startsName && !afterWord) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out.append(u'?');
            i = j - 1;
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace

QString likeContains(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString likePrefix(const QString &text)
{
    return escapeLike(text) + u'%';
}

// ---------------------------------------------------------------- Field

bool Field::isFloat() const
{
    return isFloatType(m_type.id());
}

bool Field::isNumeric() const
{
    return isFloat() || isIntegerType(m_type.id());
}

QString Field::displayLabel() const
{
    const QString label = m_query->m_displayLabels.value(m_name.toLower());
    return label.isEmpty() ? m_name : label;
}

void Field::setDisplayLabel(const QString &label)
{
    m_query->m_displayLabels.insert(m_name.toLower(), label);
}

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

Qt::Alignment Field::alignment() const
{
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant Field::value() const
{
    return m_query->currentValue(m_index);
}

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

bool Field::setText(const QString &text)
{
    const std::optional<QVariant> value = parse(text, nullptr);
    if (!value)
        return false;
    setValue(*value);
    return true;
}

QString Field::textError(const QString &text) const
{
    QString error;
    parse(text, &error);
    return error;
}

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
    const ColumnInfo *column = m_query->columnOf(*this);
    if (isFloatType(id) || isIntegerType(id)) {
        if (trimmed.isEmpty())
            return QVariant();
        QString number = trimmed;
        number.remove(u'.');
        if (isFloatType(id)) {
            const auto d = TryStrToFloat(number, u',');
            if (!d)
                return invalid();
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
        if (whole.match(number).hasMatch()) {
            bool ok = false;
            n = number.toLongLong(&ok);
            if (!ok)
                return outOfRange();
        } else {
            const auto d = TryStrToFloat(number, u',');
            if (!d || *d != std::trunc(*d))
                return invalid();
            if (std::fabs(*d) > 9e15)
                return outOfRange();
            n = qint64(*d);
        }
        const auto [low, high] = integerRange(column, id);
        if (n < low || n > high)
            return outOfRange();
        return QVariant(n);
    }
    if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
        if (trimmed.isEmpty())
            return QVariant();
        const QDateTime dt = toDateTime(trimmed);
        if (!dt.isValid())
            return invalid();
        return id == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
    }
    if (column) {
        if (const QString tooLong = lengthError(*column, text); !tooLong.isEmpty())
            return refuse(tooLong);
    }
    return QVariant(text);
}

Field::EditState Field::editState() const
{
    return {value(),
            m_query->m_assigned.size() > size_t(m_index) && m_query->m_assigned[size_t(m_index)]};
}

void Field::restoreEditState(const EditState &state)
{
    setValue(state.value);
    m_query->m_assigned[size_t(m_index)] = state.assigned;
}

// ---------------------------------------------------------------- Query

Query::Query(QObject *owner, Connection *connection) : QObject(owner), m_connection(connection) {}

Query::~Query() = default;

Connection *Query::connection() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw DatasetError(
            QStringLiteral("%1: sem conexão com o banco de dados.").arg(objectName()));
    return c;
}

void Query::setSql(const QString &sql)
{
    Close();
    // A search run again at every key typed sets the same text.
    if (sql == m_sql)
        return;
    QStringList names;
    QString text = parseParameters(sql, &names);
    std::vector<std::unique_ptr<Param>> params;
    for (const QString &name : std::as_const(names)) {
        const bool seen = std::any_of(params.begin(), params.end(), [&](const auto &p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        auto param = std::make_unique<Param>(name);
        for (const auto &old : m_params) {
            if (old->name().compare(name, Qt::CaseInsensitive) == 0)
                param->setValue(old->value());
        }
        params.push_back(std::move(param));
    }
    m_params = std::move(params);
    m_paramSlots.clear();
    for (const QString &name : std::as_const(names)) {
        const auto it = std::find_if(m_params.begin(), m_params.end(), [&](const auto &p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        m_paramSlots.push_back(int(it - m_params.begin()));
    }
    m_text = std::move(text);
    m_sql = sql;
}

Param &Query::ParamByName(const QString &name)
{
    for (const auto &p : m_params) {
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return *p;
    }
    throw DatasetError(
        QStringLiteral("%1: parâmetro '%2' não encontrado.").arg(objectName(), name));
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    ParamByName(name).setValue(value);
    return *this;
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const auto &p : m_params)
        names.append(p->name());
    return names;
}

// Each ":name" becomes a bound '?' and the statement is prepared once on the
// connection and bound again on each run; a text without parameters goes as
// it is, and the connection sends as text what it cannot prepare.
StatementResult Query::execute() const
{
    Connection *c = connection();
    if (m_paramSlots.empty())
        return c->execute(m_sql, {}, m_sql);
    QVariantList values;
    values.reserve(qsizetype(m_paramSlots.size()));
    for (const int slot : m_paramSlots)
        values.append(m_params[size_t(slot)]->value());
    return c->execute(m_text, values, m_sql);
}

void Query::Open()
{
    if (Active())
        return;
    fetch([this] { return m_visible.empty() ? -1 : 0; });
    m_bof = true;
    m_eof = m_visible.empty();
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// New fields for the statement's columns; a field whose column is still
// there is kept, so what is bound to it stays bound.
void Query::rebuildFields(const QSqlRecord &record)
{
    std::vector<std::unique_ptr<Field>> fields;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sqlField = record.field(i);
        std::unique_ptr<Field> field;
        // A dataset opened again has its columns where they were.
        if (size_t(i) < m_fields.size() && m_fields[size_t(i)] &&
            m_fields[size_t(i)]->m_name.compare(sqlField.name(), Qt::CaseInsensitive) == 0)
            field = std::move(m_fields[size_t(i)]);
        for (auto &old : m_fields) {
            if (field)
                break;
            if (old && old->m_name.compare(sqlField.name(), Qt::CaseInsensitive) == 0)
                field = std::move(old);
        }
        if (!field)
            field.reset(new Field(this, i, sqlField.name()));
        field->m_index = i;
        field->m_name = sqlField.name();
        field->m_lowerName = field->m_name.toLower();
        field->m_table = sqlField.tableName();
        field->m_type = sqlField.metaType();
        field->m_autoIncrement = sqlField.isAutoValue();
        fields.push_back(std::move(field));
    }
    m_fields = std::move(fields);
    m_fieldByName.clear();
    m_columnFields.reset();
    m_heldColumns.reset();
}

bool Query::sameFields(const QSqlRecord &record) const
{
    // A statement prepared once describes its columns once: the record of
    // the run before, shared, tells it at a glance.
    if (record == m_fieldsRecord)
        return true;
    if (m_fields.size() != size_t(record.count()))
        return false;
    for (int i = 0; i < record.count(); ++i) {
        const Field *f = m_fields[size_t(i)].get();
        const QSqlField sqlField = record.field(i);
        if (!f || f->m_name != sqlField.name() || f->m_table != sqlField.tableName() ||
            f->m_type != sqlField.metaType() || f->m_autoIncrement != sqlField.isAutoValue())
            return false;
    }
    return true;
}

// Runs the statement and replaces fields and rows; the dataset is untouched
// when the statement fails, or gives no rows and onlyWhenFound is set (false
// then).
bool Query::fetch(const std::function<int()> &chooseCursor, bool onlyWhenFound, int pageRows)
{
    const int limit = m_paging ? std::max(m_paging->rows, pageRows) : 0;
    if (m_paging)
        bindPage(limit, nullptr, {});
    StatementResult q = execute();
    const QSqlRecord record = q.record();
    std::vector<QVariantList> read = q.takeRows();
    if (onlyWhenFound && read.empty())
        return false;
    bool more = m_paging && int(read.size()) == limit;
    // Rows sorted or filtered in memory are all read first.
    if (more && (!m_sortField.isEmpty() || m_filtered)) {
        bindPage(std::numeric_limits<int>::max(), &read.back(),
                 [&](const QString &name) { return record.indexOf(name); });
        for (QVariantList &values : execute().takeRows())
            read.push_back(std::move(values));
        more = false;
    }
    std::vector<std::unique_ptr<Row>> rows;
    for (QVariantList &values : read) {
        auto row = std::make_unique<Row>();
        row->values = std::move(values);
        rows.push_back(std::move(row));
    }

    resetRows([&] {
        // A dataset opened again on the same columns keeps its fields and
        // what was worked out from them (names, the table's columns).
        if (!sameFields(record))
            rebuildFields(record);
        m_fieldsRecord = record;
        m_rows = std::move(rows);
        m_moreRows = more;
        m_editRow = nullptr;
        m_pending.clear();
        m_pendingDeletes.clear();
        sortRows();
        rebuildVisible();
        m_cursor = chooseCursor();
    });
    return true;
}

void Query::setPaging(int rows, const QStringList &after)
{
    if (rows < 1 || after.isEmpty() || !m_updateTable.isEmpty() || m_master || !m_details.empty())
        throw DatasetError(QStringLiteral("%1: leitura por páginas só num conjunto em consulta, sem "
                                          "tabela de gravação, mestre nem detalhes")
                               .arg(objectName()));
    m_paging = Paging{rows, after};
}

// What the paged statement needs to read `rows` rows after the row `last`
// (from the start without one); `indexOf` finds a field's column in it.
void Query::bindPage(int rows, const QVariantList *last, const std::function<int(const QString &)> &indexOf)
{
    bind(QStringLiteral("linhas"), rows);
    bind(QStringLiteral("pagina"), last ? 1 : 0);
    for (const QString &name : std::as_const(m_paging->after)) {
        QVariant value;
        if (last) {
            const int column = indexOf(name);
            if (column < 0)
                throw DatasetError(QStringLiteral("%1: campo %2 não encontrado").arg(objectName(), name));
            value = (*last)[column];
        }
        bind(QStringLiteral("apos_") + name, value);
    }
}

void Query::fetchMore()
{
    if (!m_moreRows || !Active() || m_rows.empty())
        return;
    readMore(m_paging->rows);
}

void Query::fetchAll()
{
    if (m_moreRows && Active() && !m_rows.empty())
        readMore(std::numeric_limits<int>::max());
}

// Appends up to `rows` rows read after the last one read. Reached only with
// every row read in the server's order: sorting and filtering read them all.
void Query::readMore(int rows)
{
    bindPage(rows, &m_rows.back()->values, [this](const QString &name) { return FieldByName(name).index(); });
    std::vector<QVariantList> read = execute().takeRows();
    m_moreRows = int(read.size()) == rows;
    if (read.empty())
        return;
    const int first = int(m_visible.size());
    Q_EMIT rowsAboutToBeAppended(first, first + int(read.size()) - 1);
    for (QVariantList &values : read) {
        auto row = std::make_unique<Row>();
        row->values = std::move(values);
        m_visible.push_back(row.get());
        m_rows.push_back(std::move(row));
    }
    m_eof = false;
    Q_EMIT rowsAppended();
}

void Query::Close()
{
    if (!Active())
        return;
    resetRows([&] {
        m_rows.clear();
        m_visible.clear();
        m_moreRows = false;
        m_editRow = nullptr;
        m_cursor = -1;
        m_bof = m_eof = true;
        m_modified = false;
        m_pending.clear();
        m_pendingDeletes.clear();
    });
    setState(DatasetState::Inactive);
    Q_EMIT dataChanged(nullptr);
    closeDetails();
}

int Query::ExecSQL()
{
    return execute().numRowsAffected();
}

void Query::Reopen()
{
    // Rows kept back for a master, and details, go the long way.
    if (m_state != DatasetState::Browse || m_master || !m_details.empty() || hasPendingUpdates()) {
        Close();
        Open();
        return;
    }
    try {
        fetch([this] { return m_visible.empty() ? -1 : 0; });
    } catch (...) {
        Close();
        throw;
    }
    m_bof = true;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

bool Query::ReopenIfFound()
{
    if ((m_state != DatasetState::Browse && m_state != DatasetState::Inactive) || m_master
        || !m_details.empty() || hasPendingUpdates())
        throw DatasetError(QStringLiteral("%1: ReopenIfFound só num conjunto em consulta, sem "
                                          "mestre nem detalhes")
                               .arg(objectName()));
    const bool wasOpen = Active();
    try {
        if (!fetch([this] { return m_visible.empty() ? -1 : 0; }, true))
            return false;
    } catch (...) {
        Close();
        throw;
    }
    m_bof = true;
    m_eof = m_visible.empty();
    if (!wasOpen)
        setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
    return true;
}

void Query::Refresh()
{
    if (!Active()) {
        Open();
        return;
    }
    checkBrowseMode();
    if (m_state != DatasetState::Browse)
        return;
    const int key = keyIndex();
    const QVariant keyValue =
        key >= 0 && m_cursor >= 0 ? m_visible[m_cursor]->values[key] : QVariant();
    const int oldCursor = m_cursor;
    const int read = readRowCount();
    fetch([&] {
        if (!isNull(keyValue)) {
            for (size_t i = 0; i < m_visible.size(); ++i) {
                if (compareValues(m_visible[i]->values[key], keyValue) == 0)
                    return int(i);
            }
        }
        return m_visible.empty() ? -1 : std::clamp(oldCursor, 0, int(m_visible.size()) - 1);
    }, false, read);
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// ---------------------------------------------------------------- navigation

int Query::RecordCount() const
{
    // The count of a paged list is that of all its rows: reading the rest
    // changes what is held, not what the dataset is.
    const_cast<Query *>(this)->fetchAll();
    return int(m_visible.size());
}

int Query::RecNo() const
{
    return m_cursor + 1;
}

void Query::moveTo(int visibleRow)
{
    const bool moved = visibleRow != m_cursor;
    m_cursor = visibleRow;
    if (moved) {
        Q_EMIT dataChanged(nullptr);
        afterScroll();
    }
}

void Query::afterScroll()
{
    reopenDetails();
    Q_EMIT scrolled();
    if (AfterScroll)
        AfterScroll(*this);
}

void Query::First()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    m_bof = true;
    m_eof = m_visible.empty();
    if (!m_visible.empty())
        moveTo(0);
}

void Query::Next()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_cursor + 1 >= readRowCount())
        fetchMore();
    if (m_cursor + 1 < readRowCount()) {
        m_bof = m_eof = false;
        moveTo(m_cursor + 1);
    } else {
        m_eof = true;
    }
}

void Query::Prior()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_cursor > 0) {
        m_bof = m_eof = false;
        moveTo(m_cursor - 1);
    } else {
        m_bof = true;
    }
}

void Query::Last()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    fetchAll();
    m_eof = true;
    m_bof = m_visible.empty();
    if (!m_visible.empty())
        moveTo(RecordCount() - 1);
}

void Query::setRecNo(int recNo)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert || m_visible.empty())
        return;
    fetchAll();
    m_bof = m_eof = false;
    moveTo(std::clamp(recNo, 1, RecordCount()) - 1);
}

bool Query::Locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    const Field &field = FieldByName(fieldName);
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return false;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const int id = field.type().id();

    // What is looked for is worked out once, not at every row: a navigation
    // set holds thousands.
    const bool wantedNull = isNull(value);
    const bool numeric = !partial && (isIntegerType(id) || isFloatType(id));
    const bool dated = !partial && (id == QMetaType::QDate || id == QMetaType::QDateTime);
    std::optional<double> wantedNumber;
    if (numeric && !wantedNull) {
        const int vid = value.metaType().id();
        if (isIntegerType(vid) || isFloatType(vid)) {
            wantedNumber = value.toDouble();
        } else {
            const QString text = value.toString().trimmed();
            wantedNumber = TryStrToFloat(text, text.contains(u',') ? u',' : u'.');
        }
    }
    const QDateTime wantedMoment = dated && !wantedNull ? toDateTime(value) : QDateTime();
    const QString wantedText = numeric || dated || wantedNull ? QString()
                               : value.metaType().id() == QMetaType::QDate ? toText(value)
                                                                           : value.toString();
    const auto matchesValue = [&](const QVariant &v) {
        if (wantedNull)
            return isNull(v);
        if (isNull(v))
            return false;
        if (numeric)
            return wantedNumber && toFloat(v) == *wantedNumber;
        if (dated)
            return toDateTime(v) == wantedMoment;
        const QString fieldText = toText(v);
        return partial ? fieldText.startsWith(wantedText, cs) : fieldText.compare(wantedText, cs) == 0;
    };

    for (size_t i = 0;; ++i) {
        if (i == m_visible.size()) {
            fetchMore();
            if (i == m_visible.size())
                return false;
        }
        if (matchesValue(m_visible[i]->values[field.index()])) {
            m_bof = m_eof = false;
            moveTo(int(i));
            return true;
        }
    }
}

// ---------------------------------------------------------------- fields

Field &Query::fieldAt(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DatasetError(
            QStringLiteral("%1: campo %2 fora da lista.").arg(objectName()).arg(index));
    return *m_fields[size_t(index)];
}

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
    if (Active())
        Q_EMIT dataChanged(nullptr);
}

void Query::setFloatDisplayFormat(const QString &format)
{
    m_floatFormat = format;
    if (Active())
        Q_EMIT dataChanged(nullptr);
}

QVariant Query::currentValue(int index) const
{
    const Row *row = m_readRow;
    if (!row && m_cursor >= 0 && size_t(m_cursor) < m_visible.size())
        row = m_visible[size_t(m_cursor)];
    return row && index < row->values.size() ? row->values[index] : QVariant();
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_visible.size())
        return {};
    const QVariantList &values = m_visible[size_t(row)]->values;
    return column >= 0 && column < values.size() ? values[column] : QVariant();
}

void Query::readRow(int row, const std::function<void()> &read) const
{
    if (row < 0 || size_t(row) >= m_visible.size())
        return;
    const Row *previous = m_readRow;
    m_readRow = m_visible[size_t(row)];
    const auto restore = qScopeGuard([&] { m_readRow = previous; });
    read();
}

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

// ---------------------------------------------------------------- editing

void Query::setUpdateTable(const QString &table, const QString &keyField)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_tableInfo.reset();
    m_columnFields.reset();
    m_heldColumns.reset();
}

QString Query::keyField() const
{
    if (!m_keyField.isEmpty() || m_updateTable.isEmpty())
        return m_keyField;
    return const_cast<Query *>(this)->tableInfo().key;
}

const Query::TableInfo &Query::tableInfo()
{
    if (m_tableInfo)
        return *m_tableInfo;
    TableInfo info;
    info.columns = connection()->columns(m_updateTable);
    if (info.columns.isEmpty())
        throw DatasetError(
            QStringLiteral("%1: tabela '%2' não encontrada.").arg(objectName(), m_updateTable));
    QList<const ColumnInfo *> primary;
    const ColumnInfo *chosen = nullptr;
    for (const ColumnInfo &c : std::as_const(info.columns)) {
        if (c.primaryKey)
            primary.append(&c);
        if (!m_keyField.isEmpty() && c.name.compare(m_keyField, Qt::CaseInsensitive) == 0)
            chosen = &c;
    }
    if (!m_keyField.isEmpty()) {
        if (!chosen)
            throw DatasetError(QStringLiteral("%1: a tabela '%2' não tem a coluna '%3'.")
                                   .arg(objectName(), m_updateTable, m_keyField));
    } else if (primary.size() == 1) {
        chosen = primary.first();
    } else {
        throw DatasetError(
            QStringLiteral("%1: a tabela '%2' não tem chave de uma coluna; informe a chave.")
                .arg(objectName(), m_updateTable));
    }
    info.key = chosen->name;
    info.keyAutoIncrement = chosen->autoIncrement;
    m_tableInfo = info;
    return *m_tableInfo;
}

// A joined table may bring a column of the same name: the field from the
// update table itself wins.
const std::vector<int> &Query::columnFields()
{
    if (m_columnFields)
        return *m_columnFields;
    const TableInfo &info = tableInfo();
    QHash<QString, int> byName; // lower-case name -> the field that holds the column
    for (const auto &f : m_fields) {
        const QString name = f->m_name.toLower();
        const auto it = byName.constFind(name);
        const bool own = f->m_table.compare(m_updateTable, Qt::CaseInsensitive) == 0;
        if (it == byName.constEnd() || (own && m_fields[size_t(*it)]->m_table.compare(
                                                   m_updateTable, Qt::CaseInsensitive) != 0))
            byName.insert(name, f->index());
    }
    std::vector<int> map(size_t(info.columns.size()), -1);
    for (qsizetype i = 0; i < info.columns.size(); ++i)
        map[size_t(i)] = byName.value(info.columns[i].name.toLower(), -1);
    m_columnFields = std::move(map);
    return *m_columnFields;
}

const ColumnInfo *Query::columnOf(const Field &field)
{
    if (m_updateTable.isEmpty() || field.m_query != this)
        return nullptr;
    const std::vector<int> *columns = nullptr;
    try {
        columns = &columnFields();
    } catch (const DatasetError &) {
        // A table the dataset cannot write (no such table, no key) sets no
        // limits on typing; its Post says what is wrong.
        return nullptr;
    }
    const std::vector<int> &map = *columns;
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] == field.index())
            return &m_tableInfo->columns[qsizetype(i)];
    }
    return nullptr;
}

int Query::keyIndex()
{
    if (!m_updateTable.isEmpty()) {
        const Field *f = FindField(tableInfo().key);
        return f ? f->index() : -1;
    }
    for (const auto &f : m_fields) {
        if (f->isAutoIncrement())
            return f->index();
    }
    return -1;
}

void Query::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void Query::checkBrowseMode()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (m_modified || detailsPending())
        Post();
    else
        Cancel();
}

void Query::requireEditable(const char *operation)
{
    if (!Active())
        throw DatasetError(QStringLiteral("%1: %2 num conjunto de dados fechado.")
                               .arg(objectName(), QLatin1String(operation)));
    if (m_updateTable.isEmpty())
        throw DatasetError(QStringLiteral("%1: %2 num conjunto de dados somente para leitura.")
                               .arg(objectName(), QLatin1String(operation)));
}

void Query::Insert()
{
    startInsert(false);
}

void Query::Append()
{
    startInsert(true);
}

void Query::startInsert(bool append)
{
    requireEditable(append ? "Append" : "Insert");
    requireMasterRow(append ? "Append" : "Insert");
    checkBrowseMode();
    if (m_state != DatasetState::Browse)
        return;
    int position = 0;
    resetRows([&] {
        auto row = std::make_unique<Row>();
        for (int i = 0; i < FieldCount(); ++i)
            row->values.append(QVariant());
        m_editRow = row.get();
        if (append || m_cursor < 0) {
            m_rows.push_back(std::move(row));
            position = int(m_visible.size());
        } else {
            Row *current = m_visible[size_t(m_cursor)];
            const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                         [&](const auto &r) { return r.get() == current; });
            m_rows.insert(at, std::move(row));
            position = m_cursor;
        }
        m_visible.insert(m_visible.begin() + position, m_editRow);
        m_cursor = position;
    });
    m_oldValues.clear();
    m_assigned.assign(size_t(FieldCount()), false);
    m_modified = false;
    m_bof = m_eof = false;
    fillLinkValues();
    setState(DatasetState::Insert);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::Edit()
{
    requireEditable("Edit");
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    requireMasterRow("Edit");
    if (m_visible.empty()) {
        Insert();
        return;
    }
    m_editRow = m_visible[size_t(m_cursor)];
    m_oldValues = m_editRow->values;
    m_conflict = false;
    m_assigned.assign(size_t(FieldCount()), false);
    m_modified = false;
    setState(DatasetState::Edit);
}

void Query::Cancel()
{
    Row *stale = nullptr;
    if (m_state == DatasetState::Insert) {
        Row *row = m_editRow;
        resetRows([&] {
            m_visible.erase(std::find(m_visible.begin(), m_visible.end(), row));
            m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                      [&](const auto &r) { return r.get() == row; }));
            m_editRow = nullptr;
            if (m_visible.empty())
                m_cursor = -1;
            else
                m_cursor = std::min(m_cursor, int(m_visible.size()) - 1);
        });
        m_eof = m_visible.empty();
    } else if (m_state == DatasetState::Edit) {
        m_editRow->values = m_oldValues;
        if (m_conflict)
            stale = m_editRow;
        m_editRow = nullptr;
    } else {
        return;
    }
    m_modified = false;
    m_conflict = false;
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
    // What the user gave up was refused because the row had changed: show it
    // as it now is.
    if (stale)
        reloadRow(stale);
}

bool Query::Post()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return true;
    if (!inputAccepted())
        return false;
    if (m_master) {
        cachePost();
        return true;
    }
    Row *row = m_editRow;
    {
        Transaction transaction(connection());
        const auto unlocked = qScopeGuard([this] { m_lockedRow.reset(); });
        if (m_state == DatasetState::Edit) {
            if (const QVariant key = editedKey(); !isNull(key))
                m_lockedRow = lockStoredRow(*row, key);
        }
        if (BeforePost && !BeforePost(*this))
            return false;
        const QVariantList stored = writeRow(*row);
        writeDetails(stored);
        if (BeforeCommit && !BeforeCommit(*this))
            return false;
        transaction.commit();
        row->values = stored;
    }
    detailsWritten();
    m_editRow = nullptr;
    m_modified = false;
    m_conflict = false;
    if (!m_sortField.isEmpty() || (m_filtered && m_filter)) {
        resetRows([&] {
            sortRows();
            rebuildVisible();
            const auto it = std::find(m_visible.begin(), m_visible.end(), row);
            if (it != m_visible.end())
                m_cursor = int(it - m_visible.begin());
            else
                m_cursor = m_visible.empty() ? -1 : std::min(m_cursor, int(m_visible.size()) - 1);
        });
        m_eof = m_visible.empty();
    }
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    if (AfterPost)
        AfterPost(*this);
    return true;
}

// Writes the row being edited and gives its values as the table now holds
// them (defaults, the new key). The caller keeps the typed values until the
// transaction has committed.
QVariantList Query::writeRow(const Row &row)
{
    const TableInfo &info = tableInfo();
    Connection &c = *connection();
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    int key = -1;
    for (const int column : held) {
        if (info.columns[column].name.compare(info.key, Qt::CaseInsensitive) == 0)
            key = map[size_t(column)];
    }
    const auto name = [&](int column) { return quoteIdentifier(info.columns[column].name); };

    QVariant keyValue;
    if (m_state == DatasetState::Insert) {
        QList<int> written;
        QStringList names;
        QVariantList values;
        for (const int column : std::as_const(held)) {
            const int index = map[size_t(column)];
            if (!m_assigned[size_t(index)])
                continue;
            written.append(column);
            names.append(name(column));
            values.append(row.values[index]);
        }
        checkFits(written, row);
        const QString sql =
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(quoteIdentifier(m_updateTable), names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        StatementResult q = c.execute(sql, values);
        if (key >= 0 && m_assigned[size_t(key)] && !isNull(row.values[key]))
            keyValue = row.values[key];
        else if (info.keyAutoIncrement)
            keyValue = q.lastInsertId();
    } else {
        if (key < 0)
            throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                                   .arg(objectName(), info.key));
        const QVariant oldKey = m_oldValues.value(key);
        if (isNull(oldKey))
            throw DatasetError(QStringLiteral("%1: registro sem chave.").arg(objectName()));
        QList<int> changed;
        QStringList names;
        QVariantList values;
        for (const int column : std::as_const(held)) {
            const int index = map[size_t(column)];
            const QVariant &now = row.values[index];
            const QVariant &before = m_oldValues[index];
            const bool same = isNull(now) == isNull(before) && now == before;
            if (!m_assigned[size_t(index)] || same)
                continue;
            changed.append(column);
            names.append(name(column) + QStringLiteral(" = ?"));
            values.append(now);
        }
        keyValue = m_assigned[size_t(key)] ? row.values[key] : oldKey;
        if (!names.isEmpty()) {
            checkFits(changed, row);
            // The row as it stands, locked until the commit, holds what others
            // changed meanwhile in the columns this edit leaves alone. A
            // detail's rows are each locked here, as they are written.
            QVariantList stored = m_lockedRow ? *m_lockedRow : lockStoredRow(row, oldKey);
            checkStillAsRead(changed, stored);
            values.append(oldKey);
            c.execute(QStringLiteral("update %1 set %2 where %3 = ?")
                    .arg(quoteIdentifier(m_updateTable), names.join(QStringLiteral(", ")),
                         quoteIdentifier(info.key)),
                values);
            // Values the server keeps as they were sent need no second read.
            const bool asSent = std::all_of(changed.begin(), changed.end(), [&](int column) {
                return storedAsSent(info.columns[column], row.values[map[size_t(column)]]);
            });
            if (asSent) {
                for (const int column : std::as_const(changed))
                    stored[map[size_t(column)]] = row.values[map[size_t(column)]];
                return stored;
            }
        } else if (m_lockedRow) {
            return *m_lockedRow; // nothing written: the row as just read
        }
    }

    QVariantList stored = row.values;
    if (isNull(keyValue) || held.isEmpty())
        return stored;
    if (!readStored(stored, keyValue) && m_state == DatasetState::Edit) {
        m_conflict = true;
        c.fail(kDeletedMeanwhile);
    }
    return stored;
}

// The columns of the update table the dataset holds, by their index in the table.
QList<int> Query::heldColumns()
{
    // Asked several times by every save; it changes only with the fields.
    if (m_heldColumns)
        return *m_heldColumns;
    const std::vector<int> &map = columnFields();
    QList<int> held;
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] >= 0)
            held.append(int(i));
    }
    m_heldColumns = held;
    return held;
}

StatementResult Query::selectByKey(const QList<int> &columns, const QVariant &key, bool forUpdate)
{
    tableInfo();
    // Every save of a screen reads the same columns: the text is built once.
    TableInfo::KeySelect &select = m_tableInfo->keySelects[forUpdate ? 1 : 0];
    if (select.sql.isEmpty() || select.columns != columns) {
        const TableInfo &info = *m_tableInfo;
        QStringList selected;
        for (const int column : columns)
            selected.append(quoteIdentifier(info.columns[column].name));
        select.sql = QStringLiteral("select %1 from %2 where %3 = ?%4")
                         .arg(selected.join(QStringLiteral(", ")), quoteIdentifier(m_updateTable),
                              quoteIdentifier(info.key),
                              forUpdate ? QStringLiteral(" for update") : QString());
        select.columns = columns;
    }
    return connection()->execute(select.sql, {key});
}

// Puts the stored values of the row with the key into `values`; false when
// the table has no such row.
bool Query::readStored(QVariantList &values, const QVariant &key)
{
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    StatementResult q = selectByKey(held, key);
    if (!q.next())
        return false;
    for (int i = 0; i < held.size(); ++i)
        values[map[size_t(held[i])]] = q.value(i);
    return true;
}

namespace {

// Whether a value read when the row was shown and one read now are the same
// stored value. Rows are read through two protocols (text and binary) that
// may spell a number differently, so numbers compare by value.
bool sameStored(const QVariant &shown, const QVariant &now, const ColumnInfo &column)
{
    if (isNull(shown) || isNull(now))
        return isNull(shown) && isNull(now);
    const int a = shown.metaType().id(), b = now.metaType().id();
    if (isFloatType(a) || isFloatType(b) || isIntegerType(a) || isIntegerType(b)) {
        const double x = toFloat(shown), y = toFloat(now);
        // A single-precision column is shown with six or seven digits.
        const double relative = column.dataType == QLatin1String("float") ? 1e-6 : 1e-12;
        return std::fabs(x - y) <= relative * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a == QMetaType::QDate || a == QMetaType::QDateTime || b == QMetaType::QDate ||
        b == QMetaType::QDateTime)
        return toDateTime(shown) == toDateTime(now);
    const auto text = [](const QVariant &v) {
        QString t = toText(v);
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    return text(shown) == text(now);
}

} // namespace

// Locks the row and checks that it is still there and that the columns the
// update changes hold what was read before the edit.
// Locks the row with the key for the post and reads the whole of it, as
// the table holds it now, over the row's own values; a row deleted
// meanwhile fails the post.
QVariantList Query::lockStoredRow(const Row &row, const QVariant &key)
{
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    StatementResult q = selectByKey(held, key, true);
    if (!q.next()) {
        m_conflict = true;
        connection()->fail(kDeletedMeanwhile);
    }
    QVariantList current = row.values;
    for (int i = 0; i < held.size(); ++i)
        current[map[size_t(held[i])]] = q.value(i);
    return current;
}

// The key of the row being edited as it was read; null when the dataset
// cannot tell (its write says why).
QVariant Query::editedKey()
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : heldColumns()) {
        if (info.columns[column].name.compare(info.key, Qt::CaseInsensitive) == 0)
            return m_oldValues.value(map[size_t(column)]);
    }
    return {};
}

QVariant Query::StoredValue(const QString &fieldName) const
{
    const Field *f = FindField(fieldName);
    return m_lockedRow && f ? m_lockedRow->value(f->index()) : QVariant();
}

QString Query::StoredText(const QString &fieldName) const
{
    return toText(StoredValue(fieldName));
}

void Query::checkStillAsRead(const QList<int> &changed, const QVariantList &stored)
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : changed) {
        const int index = map[size_t(column)];
        if (!sameStored(m_oldValues[index], stored.value(index), info.columns[column])) {
            m_conflict = true;
            connection()->fail(kChangedMeanwhile);
        }
    }
}

// Whether the column keeps the value exactly as bound, so that reading it
// back would give the same: whole numbers, doubles, texts of a Unicode
// column of variable length (a fixed one drops trailing spaces) and dates.
// Anything else (decimals round, a null may become a default) is read back.
bool Query::storedAsSent(const ColumnInfo &column, const QVariant &value)
{
    if (isNull(value))
        return false;
    const int id = value.metaType().id();
    const QString &type = column.dataType;
    if (isIntegerColumn(column))
        return isIntegerType(id) && id != QMetaType::Bool;
    if (type == u"double")
        return id == QMetaType::Double;
    if (type == u"date")
        return id == QMetaType::QDate;
    static const QStringList texts{QStringLiteral("varchar"), QStringLiteral("tinytext"),
                                   QStringLiteral("text"), QStringLiteral("mediumtext"),
                                   QStringLiteral("longtext")};
    return id == QMetaType::QString && texts.contains(type) &&
           column.charset.startsWith(u"utf8mb4");
}

// Refuses a value its column would cut or clamp: the server, not strict,
// would store it changed without a word.
void Query::checkFits(const QList<int> &columns, const Row &row)
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : columns) {
        const ColumnInfo &ci = info.columns[column];
        const QVariant &value = row.values[map[size_t(column)]];
        if (isNull(value))
            continue;
        const int id = value.metaType().id();
        QString problem;
        const bool number = isIntegerType(id) || isFloatType(id);
        if (isIntegerColumn(ci) && number) {
            const auto [low, high] = integerRange(&ci, QMetaType::LongLong);
            const double d = toFloat(value);
            if (d < double(low) || d > double(high))
                problem = QStringLiteral("'%1' está fora da faixa de valores deste campo.")
                              .arg(toText(value));
        } else if (ci.maxChars > 0 && !number) {
            problem = lengthError(ci, toText(value));
        }
        if (!problem.isEmpty())
            connection()->fail(QStringLiteral("%1 (%2)").arg(problem, ci.name));
    }
}

// Reads the row again after someone else changed or deleted it; a deleted row
// leaves the dataset.
void Query::reloadRow(Row *row)
{
    const int key = keyIndex();
    if (key < 0 || isNull(row->values[key]))
        return;
    if (readStored(row->values, row->values[key]))
        Q_EMIT dataChanged(nullptr);
    else
        removeRow(row);
}

void Query::addInputCheck(QObject *owner, std::function<bool()> check)
{
    m_inputChecks.append({owner, std::move(check)});
}

bool Query::inputAccepted()
{
    m_inputChecks.removeIf([](const auto &c) { return c.first.isNull(); });
    const auto checks = m_inputChecks;
    for (const auto &[owner, check] : checks) {
        if (owner && !check())
            return false;
    }
    return true;
}

void Query::Delete()
{
    requireEditable("Delete");
    if (m_state == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (m_state == DatasetState::Edit)
        Cancel();
    if (m_visible.empty())
        throw DatasetError(
            QStringLiteral("%1: Delete num conjunto de dados vazio.").arg(objectName()));
    if (m_master) {
        cacheDelete();
        return;
    }
    const int key = keyIndex();
    if (key < 0)
        throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                               .arg(objectName(), tableInfo().key));
    Row *row = m_visible[size_t(m_cursor)];
    {
        Transaction transaction(connection());
        deleteDetailRows(*row);
        connection()->execute(QStringLiteral("delete from %1 where %2 = ?")
                .arg(quoteIdentifier(m_updateTable), quoteIdentifier(tableInfo().key)),
            {row->values[key]});
        transaction.commit();
    }
    removeRow(row);
}

// Takes a row out of the dataset, the cursor staying at its place.
void Query::removeRow(Row *row)
{
    resetRows([&] {
        const auto visible = std::find(m_visible.begin(), m_visible.end(), row);
        if (visible != m_visible.end())
            m_visible.erase(visible);
        m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const auto &r) { return r.get() == row; }));
        if (m_visible.empty())
            m_cursor = -1;
        else
            m_cursor = std::min(m_cursor, int(m_visible.size()) - 1);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// ---------------------------------------------------------------- filter and sort

void Query::resetRows(const std::function<void()> &change)
{
    Q_EMIT rowsAboutToReset();
    change();
    Q_EMIT rowsReset();
}

bool Query::matches(const Row &row) const
{
    if (!m_filtered || !m_filter || &row == m_editRow)
        return true;
    const Row *previous = m_readRow;
    m_readRow = &row;
    const auto restore = qScopeGuard([&] { m_readRow = previous; });
    return m_filter(*this);
}

void Query::rebuildVisible()
{
    m_visible.clear();
    for (const auto &row : m_rows) {
        if (matches(*row))
            m_visible.push_back(row.get());
    }
}

void Query::sortRows()
{
    const Field *field = m_sortField.isEmpty() ? nullptr : FindField(m_sortField);
    if (!field)
        return;
    const int column = field->index();
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto &a, const auto &b) {
        const int order = compareValues(a->values[column], b->values[column]);
        return descending ? order > 0 : order < 0;
    });
}

void Query::setFilter(std::function<bool(const Query &)> predicate)
{
    m_filter = std::move(predicate);
    if (m_filtered)
        setFiltered(true);
}

void Query::setFiltered(bool on)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (on)
        fetchAll();
    m_filtered = on;
    if (!Active())
        return;
    Row *current = m_cursor >= 0 ? m_visible[size_t(m_cursor)] : nullptr;
    resetRows([&] {
        rebuildVisible();
        const auto it = std::find(m_visible.begin(), m_visible.end(), current);
        m_cursor =
            it != m_visible.end() ? int(it - m_visible.begin()) : (m_visible.empty() ? -1 : 0);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::sortBy(const QString &fieldName, Qt::SortOrder order)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (!fieldName.isEmpty() && Active()) {
        FieldByName(fieldName);
        fetchAll();
    }
    m_sortField = fieldName;
    m_sortOrder = order;
    if (!Active() || fieldName.isEmpty())
        return;
    Row *current = m_cursor >= 0 ? m_visible[size_t(m_cursor)] : nullptr;
    resetRows([&] {
        sortRows();
        rebuildVisible();
        const auto it = std::find(m_visible.begin(), m_visible.end(), current);
        m_cursor =
            it != m_visible.end() ? int(it - m_visible.begin()) : (m_visible.empty() ? -1 : 0);
    });
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// ---------------------------------------------------------------- master/detail

void Query::setMaster(Query *master, const QStringList &linkFields)
{
    if (m_master)
        std::erase(m_master->m_details, QPointer<Query>(this));
    m_master = master;
    m_linkFields = linkFields;
    if (!master)
        return;
    master->m_details.emplace_back(this);
    if (master->Active())
        master->reopenDetails();
}

void Query::reopenDetails()
{
    std::erase_if(m_details, [](const QPointer<Query> &d) { return d.isNull(); });
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        detail->Close();
        if (!Active())
            continue;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            detail->bind(link, f && m_cursor >= 0 ? currentValue(f->index()) : QVariant());
        }
        detail->Open();
    }
}

void Query::closeDetails()
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (detail)
            detail->Close();
    }
}

bool Query::detailsPending() const
{
    return std::any_of(m_details.begin(), m_details.end(), [](const QPointer<Query> &d) {
        return d && (d->hasPendingUpdates() ||
                     (d->m_modified && (d->m_state == DatasetState::Edit ||
                                        d->m_state == DatasetState::Insert)));
    });
}

// A detail row belongs to the master's current row, which the change puts
// into Edit so that the master's Post writes it.
void Query::requireMasterRow(const char *operation)
{
    if (!m_master)
        return;
    if (!m_master->Active() || m_master->m_cursor < 0)
        throw DatasetError(QStringLiteral("%1: %2 sem registro mestre.")
                               .arg(objectName(), QLatin1String(operation)));
    if (m_master->m_state == DatasetState::Browse)
        m_master->Edit();
}

void Query::fillLinkValues()
{
    if (!m_master)
        return;
    for (const QString &link : std::as_const(m_linkFields)) {
        const Field *mine = FindField(link);
        const Field *theirs = m_master->FindField(link);
        if (!mine || !theirs)
            continue;
        m_editRow->values[mine->index()] = m_master->currentValue(theirs->index());
        m_assigned[size_t(mine->index())] = true;
    }
}

void Query::cachePost()
{
    Row *row = m_editRow;
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingRow &p) { return p.row == row; });
    if (it == m_pending.end()) {
        m_pending.push_back({row, m_state == DatasetState::Insert, m_oldValues, m_assigned});
    } else {
        for (size_t i = 0; i < m_assigned.size() && i < it->assigned.size(); ++i)
            it->assigned[i] = it->assigned[i] || m_assigned[i];
    }
    m_editRow = nullptr;
    m_modified = false;
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    if (AfterPost)
        AfterPost(*this);
}

void Query::cacheDelete()
{
    requireMasterRow("Delete");
    Row *row = m_visible[size_t(m_cursor)];
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingRow &p) { return p.row == row; });
    const bool written = it == m_pending.end() || !it->insert;
    if (written) {
        const int key = keyIndex();
        if (key < 0)
            throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                                   .arg(objectName(), tableInfo().key));
        m_pendingDeletes.append(it == m_pending.end() ? row->values[key] : it->oldValues[key]);
    }
    if (it != m_pending.end())
        m_pending.erase(it);
    resetRows([&] {
        m_visible.erase(m_visible.begin() + m_cursor);
        m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const auto &r) { return r.get() == row; }));
        m_cursor = m_visible.empty() ? -1 : std::min(m_cursor, int(m_visible.size()) - 1);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// Inside the master's Post transaction, after the master's row: the stored
// values are kept apart until the commit, so a rollback leaves every change
// pending as it was.
void Query::writeDetails(const QVariantList &masterValues)
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail)
            continue;
        detail->m_written.clear();
        detail->checkBrowseMode();
        QVariantList links;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            links.append(f ? masterValues.value(f->index()) : QVariant());
        }
        detail->m_written = detail->writePending(links);
    }
}

std::vector<QVariantList> Query::writePending(const QVariantList &links)
{
    std::vector<QVariantList> stored;
    if (!hasPendingUpdates())
        return stored;
    Connection &c = *connection();
    for (const QVariant &key : std::as_const(m_pendingDeletes))
        c.execute(QStringLiteral("delete from %1 where %2 = ?")
                .arg(quoteIdentifier(m_updateTable), quoteIdentifier(tableInfo().key)),
            {key});
    const DatasetState state = m_state;
    Row *const editRow = m_editRow;
    const QVariantList oldValues = m_oldValues;
    const std::vector<bool> assigned = m_assigned;
    const auto restore = qScopeGuard([&] {
        m_state = state;
        m_editRow = editRow;
        m_oldValues = oldValues;
        m_assigned = assigned;
    });
    for (const PendingRow &pending : std::as_const(m_pending)) {
        Row row = *pending.row;
        m_assigned = pending.assigned;
        if (pending.insert) {
            for (int i = 0; i < m_linkFields.size(); ++i) {
                if (const Field *f = FindField(m_linkFields[i])) {
                    row.values[f->index()] = links.value(i);
                    m_assigned[size_t(f->index())] = true;
                }
            }
        }
        m_state = pending.insert ? DatasetState::Insert : DatasetState::Edit;
        m_oldValues = pending.oldValues;
        stored.push_back(writeRow(row));
    }
    return stored;
}

void Query::detailsWritten()
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail || !detail->hasPendingUpdates())
            continue;
        detail->resetRows([&] {
            for (size_t i = 0; i < detail->m_pending.size() && i < detail->m_written.size(); ++i)
                detail->m_pending[i].row->values = detail->m_written[i];
            detail->m_pending.clear();
            detail->m_pendingDeletes.clear();
            detail->m_written.clear();
        });
        Q_EMIT detail->dataChanged(nullptr);
    }
}

void Query::deleteDetailRows(const Row &masterRow)
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail || detail->m_updateTable.isEmpty() || detail->m_linkFields.isEmpty())
            continue;
        QStringList conditions;
        QVariantList values;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            conditions.append(quoteIdentifier(link) + QStringLiteral(" = ?"));
            values.append(f ? masterRow.values.value(f->index()) : QVariant());
        }
        connection()->execute(QStringLiteral("delete from %1 where %2")
                .arg(quoteIdentifier(detail->m_updateTable),
                     conditions.join(QStringLiteral(" and "))),
            values);
    }
}

} // namespace platform
