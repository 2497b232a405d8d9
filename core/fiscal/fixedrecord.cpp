#include "core/fiscal/fixedrecord.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace fixedrecord {

NumberTooWide::NumberTooWide(QString record, QString field, QString value, QString picture)
    : std::runtime_error("number too wide"), m_record(std::move(record)), m_field(std::move(field)),
      m_value(std::move(value)), m_picture(std::move(picture))
{
}

QString NumberTooWide::message() const
{
    return QStringLiteral("O valor %1 do campo %2 (%3) não cabe em %4 posições no formato %5. "
                          "Nenhum arquivo %6 foi gravado.")
        .arg(m_value, m_field, m_record)
        .arg(m_picture.size())
        .arg(m_picture, m_record.section(u',', 0, 0));
}

std::optional<QString> formatNumber(double value, const QString &picture)
{
    const qsizetype point = picture.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(picture.size() - point - 1);
    const int integerDigits = int(point < 0 ? picture.size() : point);
    const double scale = std::pow(10.0, decimals);
    // A hair above the exact product, so that 1.005 rounds up as written in decimal.
    const double rounded = std::round(std::abs(value) * scale * (1.0 + 1e-12)) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    const bool negative = value < 0 && rounded != 0;
    const qsizetype intLength = decimals > 0 ? text.indexOf(u'.') : text.size();
    const int room = integerDigits - (negative ? 1 : 0);
    if (intLength > room)
        return std::nullopt;
    text = QString(room - intLength, u'0') + text;
    return negative ? u'-' + text : text;
}

QString format(const Record &record, const QVariantMap &row, const QString &rowLabel, QList<Cut> &cuts)
{
    QString line;
    for (const Field &field : record.fields) {
        const QVariant value = field.value ? field.value(row) : QVariant();
        switch (field.kind) {
        case Kind::Text: {
            const QString text = value.isNull() ? QString() : value.toString();
            if (text.size() > field.width)
                cuts.append({rowLabel, field.name, text, field.width});
            line += text.left(field.width).leftJustified(field.width, field.fill);
            break;
        }
        case Kind::Tail: {
            const QString text = value.isNull() ? QString() : value.toString();
            if (text.size() > field.width)
                cuts.append({rowLabel, field.name, text, field.width});
            line += text.left(field.width);
            break;
        }
        case Kind::Number: {
            const double number = value.isNull() ? 0.0 : value.toDouble();
            const auto text = formatNumber(number, field.picture);
            if (!text)
                throw NumberTooWide(rowLabel, field.name, QString::number(number, 'f', 2), field.picture);
            line += *text;
            break;
        }
        case Kind::Date: {
            const QDate day = value.toDate();
            line += (day.isValid() ? day : QDate(1899, 12, 30)).toString(field.picture);
            break;
        }
        case Kind::Constant:
            line += field.picture;
            break;
        }
    }
    return line;
}

QString delimited(const QString &identifier, const QStringList &fields, bool closed)
{
    QString line = identifier;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString value = fields[i];
        for (QChar &c : value)
            if (c == u'|' || c == u'\r' || c == u'\n')
                c = u' ';
        line += u'|' + value;
    }
    if (closed && !fields.isEmpty())
        line += u'|';
    return line;
}

bool writeWhole(const QString &path, const QStringList &lines, bool lastLineEnded)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.write(platform::toWindows1252(lines[i]));
        if (lastLineEnded || i + 1 < lines.size())
            file.write("\r\n");
    }
    return file.commit();
}

} // namespace fixedrecord
