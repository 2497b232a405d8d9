/*
 * Builds the HTML page that draws a route and writes it to disk. mapPage puts the page together
 * line by line, passing the key through percent-encoding and both addresses through jsString
 * before they enter the script. writeMapPage then turns the finished text into the bytes the
 * page's own charset line announces. The two steps share no state, so a page can be built without
 * being written.
 */
#include "registers/customers/mappage.h"

#include "platform/savefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringConverter>
#include <QUrl>

namespace {

// A JSON string literal: quotes, backslashes and control characters escaped,
// and "</" broken so the text cannot close the script element.
QString jsString(const QString &text)
{
    // The text is wrapped in an array of one element because a JSON document has an array or an
    // object at its root. Taking size - 2 bytes from index 1 then drops just the two brackets:
    // ["Rua A"] leaves "Rua A" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    literal.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return literal;
}

} // namespace

QString mapPage(const QString &origin, const QString &destination, const QString &serviceKey)
{
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing, and an ampersand or a quote
    // in the key becomes %26 or %27 and cannot end the parameter.
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(serviceKey));
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
          << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">")
          << QStringLiteral("<head>")
          << QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; "
                            "charset=iso-8859-1\"/>")
          << QStringLiteral("<title>Mapa - Traçar rota</title>")
          << QStringLiteral("<script src=\"http://maps.google.com/maps?file=api&amp;v=2&amp;key='%1'\" "
                            "type=\"text/javascript\"></script>")
                 .arg(key)
          << QStringLiteral("<script src=\"http://maps.google.com/maps?file=api&amp;v=2\" "
                            "type=\"text/javascript\"></script>")
          << QStringLiteral("<script type=\"text/javascript\">")
          << QStringLiteral("var map;") << QStringLiteral("var directionsPanel;")
          << QStringLiteral("var directions;") << QStringLiteral("var origem;")
          << QStringLiteral("var destino;")
          << QStringLiteral("window.onload = function() {")
          << QStringLiteral("  map = new GMap2(document.getElementById(\"map\"), "
                            "{size: new GSize(710,480)});")
          << QStringLiteral("  map.addControl(new GLargeMapControl());")
          << QStringLiteral("  map.setCenter(new GLatLng(-23.547779, -46.639366), 12);")
          << QStringLiteral("  directionsPanel = document.getElementById(\"route\");")
          << QStringLiteral("  origem = %1;").arg(jsString(origin))
          << QStringLiteral("  destino = %1;").arg(jsString(destination))
          << QStringLiteral("  directions = new GDirections(map, directionsPanel);")
          << QStringLiteral("  directions.load(origem + \" to \" + destino, {locale: \"pt_BR\"});")
          << QStringLiteral("}") << QStringLiteral("</script>")
          << QStringLiteral("<style type=\"text/css\">")
          << QStringLiteral("* { margin: 0; padding: 0; border: 0; font-family: Verdana, Arial, "
                            "Helvetica, sans-serif; font-size: 12px; }")
          << QStringLiteral("body { width: 780px; position: absolute; left: 50%; margin-left: "
                            "-390px; margin-top: 20px; }")
          << QStringLiteral("input { border: 1px solid #666666; width: 300px; }")
          << QStringLiteral("form { margin-top: 20px; }")
          << QStringLiteral("form fieldset { padding: 10px; }") << QStringLiteral("</style>")
          << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<div id=\"map\"></div>")
          << QStringLiteral("<form action=\"#\" method=\"POST\"></form>")
          << QStringLiteral("<div id=\"route\"></div>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    return lines.join(u'\n') + u'\n';
}

bool writeMapPage(const QString &path, const QString &page)
{
    // The encoding has to agree with the charset in the page's meta line, or the accents would
    // show wrongly in the browser. Portuguese letters take one byte each here; a character outside
    // Latin-1 cannot be kept.
    auto encoder = QStringEncoder(QStringConverter::Latin1);
    const QByteArray bytes = encoder.encode(page);
    return platform::saveFile(path, bytes);
}
