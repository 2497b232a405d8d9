/*
 * Gathers the steps around one product record: drawing codes, keeping references and barcodes
 * unique, deleting, copying the photo and stepping through the products of one reference prefix.
 * The functions keep no state between calls; the connection, query or widget comes from the
 * caller. Those that guard against other workstations use locking reads, whose locks last as long
 * as the surrounding transaction. nextShortCode and deleteUnlessInUse start a transaction
 * themselves, while nextFreeReference and barcodeTaken rely on the caller's. For navigation,
 * prefixListSql gives the text, openPrefix binds and opens it, and moveInPrefix steps.
 */
#include "registers/products/productrecord.h"

#include "core/numbering/documentnumbers.h"

#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "registers/products/productrules.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace productrecord {


QString drawBarcode(platform::Connection *connection)
{
    // The number comes from the counter under its row lock, so two
    // workstations drawing at the same moment cannot draw the same number; a
    // counter that makes no EAN-13 stays where it is.
    QString barcode;
    const auto taken = numbering::takeBarcodeNumber(
        [&](qint64 n) {
            barcode = productrules::barcodeFromCounter(n);
            return !barcode.isEmpty();
        },
        connection);
    // The callback fills barcode while the number is still being taken, so the result of the
    // taking decides whether it may be handed out.
    return taken ? barcode : QString();
}

qint64 nextShortCode(platform::Connection *connection)
{
    // A locking read sees what is committed, not a snapshot, and waits for a
    // product row another workstation is writing.
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        // Multiplying by 1 compares the codes as numbers: as text "99" would rank above "100", and
        // the code after them would be 100 again instead of 101. The length test keeps full
        // barcodes out of the maximum, and ifnull turns an empty set into 0, so the first code is
        // 1.
        const qint64 next = platform::sql::value(R"sql(
select floor(ifnull(max(ean13 * 1), 0)) + 1 from cadprod where length(ean13) < 7 for update
)sql",
                                                 {}, connection)
                                .toLongLong();
        transaction.commit();
        return next;
    });
}

bool barcodeTaken(platform::Connection *connection, const QString &barcode, const QVariant &except)
{
    // A new product has no code yet, and comparing with null would match no row at all. ifnull
    // makes it 0, so the barcode is compared with the products already stored. The lock is of use
    // only inside the caller's transaction, as none is opened here.
    return platform::sql::any(R"sql(
select codprod from cadprod where ean13 = :barras and codprod <> ifnull(:codprod, 0) for update
)sql",
                              {{"barras", barcode}, {"codprod", except}}, connection);
}

void warn(const QString &message, QWidget *parent)
{
    platform::Warn(parent, message, platform::titles::Atencao);
}

void inform(const QString &message, QWidget *parent)
{
    platform::Inform(parent, message, platform::titles::Atencao);
}

bool ask(const QString &message, QWidget *parent)
{
    return platform::Ask(parent, message, platform::titles::Atencao);
}

std::optional<QString> nextFreeReference(platform::Connection *connection,
                                         const QString &proposed, const QVariant &code)
{
    // A locking read sees what is committed and waits for a product another
    // workstation is saving with that reference.
    if (!platform::sql::any(R"sql(
select codprod from cadprod
where Referencia = :referencia and codprod <> ifnull(:codprod, 0)
for update
)sql",
                            {{"referencia", proposed}, {"codprod", code}}, connection))
        return std::nullopt;
    // The next reference follows the highest of the prefix, not the proposal, since those just
    // after the proposal may be taken too. If "AB0012" is taken and "AB0015" is the highest,
    // nextReference gets "AB" and "AB0015". max compares the references as text.
    const QString prefix = proposed.left(2);
    const QString highest = platform::sql::value(R"sql(
select max(Referencia) from cadprod where Referencia like :prefixo for update
)sql",
                                                 {{"prefixo", platform::likePrefix(prefix)}},
                                                 connection)
                                .toString();
    return productrules::nextReference(prefix, highest);
}

QString referenceTakenNotice(const QString &taken, const QString &kept)
{
    // Both texts go in with one arg call, so a percent sign inside a reference is not taken for a
    // placeholder, as it could be with two chained calls.
    return QStringLiteral("A referência %1 foi gravada em outro produto enquanto este era "
                          "digitado; este produto ficou com a referência %2.")
        .arg(taken, kept);
}

platform::sql::RowAsRead shownProduct(platform::Query &product)
{
    const QString table = QStringLiteral("cadprod");
    const QString key = QStringLiteral("codprod");
    // The product as it was read, an edit in hand left as typed: a delete
    // refused keeps what the clerk typed. Only a dataset that cannot give
    // its row as read gives up the edit to read it.
    platform::sql::RowAsRead row{table, key, product.FieldByName(key).value(), {}, {}};
    if (!product.shownRowAsRead(row.key, row.columns)) {
        product.Cancel();
        row = platform::sql::RowAsRead::of(product, table, key);
    }
    QString description;
    // The column names are compared without regard to case, so the lookup does not depend on how
    // the row spells them. If there is no such column the description stays empty and the price is
    // named without it.
    for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
        if (it.key().compare(QStringLiteral("descricao"), Qt::CaseInsensitive) == 0)
            description = it.value().toString().trimmed();
    }
    return row.figure(QStringLiteral("punit"), QStringLiteral("O preço de venda de %1").arg(description))
        .figuresTold(product.connection());
}

QString deleteUnlessInUse(platform::Connection *connection, const platform::sql::RowAsRead &shown)
{
    const QVariant code = shown.key;
    // Fixed texts of the program: the table is never typed.
    static const struct
    {
        const char *table;
        const char *message;
    } uses[] = {
        {"pedidoitens", "Não será possível excluir este produto por conta de ele estar presente "
                        "em algum pedido."},
        {"nfsaidasitens", "Não será possível excluir este produto por conta de ele estar "
                          "presente em alguma nota fiscal de saída."},
        {"nfentradasitens", "Não será possível excluir este produto por conta de ele estar "
                            "presente em alguma nota fiscal de entrada."},
    };
    // The transaction begins inside the retried function, so that each attempt starts afresh and
    // repeats the checks before it deletes.
    return platform::retryOnConflict(connection, [&] {
        platform::Transaction transaction(connection);
        // The row is held before the uses are looked up, so a product that changed since it was
        // shown ends the attempt before any other table is read.
        platform::sql::holdAsRead({shown}, {}, connection);
        for (const auto &use : uses) {
            // A table name cannot be a bound value, so it is put into the text; the product's code
            // is bound. One row is enough to prove a use, and the order of the list decides which
            // message is given when there are several.
            const QString sql =
                QStringLiteral("select codprod from %1 where codprod = :codprod limit 1 "
                               "lock in share mode")
                    .arg(QString::fromLatin1(use.table));
            if (platform::sql::rows(sql, {{"codprod", code}}, connection)->RecordCount() > 0)
                return QString::fromUtf8(use.message); // nothing written: rolled back
        }
        platform::sql::run("delete from cadprod where codprod = :codprod", {{"codprod", code}},
                           connection);
        transaction.commit();
        return QString();
    });
}

QString choosePicture(QWidget *parent)
{
    return platform::OpenFileName(QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png)"), parent);
}

std::optional<QString> copyPhoto(QWidget *parent, const QString &reference,
                                 const QString &folder,
                                 const std::function<QString(QWidget *)> &choose)
{
    // The name is settled before the dialog opens, so nobody picks a picture that could not be
    // stored.
    const auto name = productrules::photoFileName(reference);
    if (!name) {
        warn(QStringLiteral("A referência do produto não serve de nome para a foto."), parent);
        return std::nullopt;
    }
    // Without a chooser the step ends as if the person had picked no file: an empty text, not
    // nullopt.
    const QString chosen = choose ? choose(parent) : QString();
    if (chosen.isEmpty())
        return QString();
    const QString target = QDir(platform::windowsPath(folder)).filePath(*name);
    if (QFile::exists(target)) {
        warn(QStringLiteral("Esta imagem de ficha já existe no programa."), parent);
        return std::nullopt;
    }
    // The target may appear between the check above and this copy; Replace::No asks that such a
    // file be left alone.
    if (!platform::copyFile(chosen, target, platform::SaveFile::Replace::No))
        platform::ShowError(parent, QStringLiteral("Esta foto já existe."), platform::titles::AtencaoExclamacao);
    return *name;
}

std::optional<FoundProduct> findByReference(platform::Connection *connection,
                                            const QString &reference)
{
    platform::Query find(nullptr, connection);
    // Should several products share the reference, the one with the lowest codprod is given, the
    // same one at each call. The stored spelling is returned because the database may match
    // without regard to case.
    find.setSql(QStringLiteral(R"(
select codprod, Referencia
from cadprod
where Referencia = :referencia
order by codprod
limit 1)"));
    find.bind(QStringLiteral("referencia"), reference);
    find.Open();
    if (find.IsEmpty())
        return std::nullopt;
    return FoundProduct{find.FieldByName(QStringLiteral("codprod")).value(),
                        find.FieldByName(QStringLiteral("Referencia")).AsString()};
}

QString prefixListSql()
{
    // The keys of one prefix, not the rows: stepping reads the product it reaches.
    return QStringLiteral(R"(
select codprod, Referencia
from cadprod
where Referencia like :prefixo
order by Referencia, codprod)");
}

void openPrefix(platform::Query &list, const QString &reference, const QVariant &code)
{
    list.Close();
    if (reference.trimmed().isEmpty())
        return;
    // The list must already hold the text of prefixListSql, as only its parameter is set here. For
    // " AB0012 " the prefix is "AB": the blanks go first, or they would count among the two
    // letters.
    list.bind(QStringLiteral("prefixo"), platform::likePrefix(reference.trimmed().left(2)));
    list.Open();
    list.Locate(QStringLiteral("codprod"), code);
}

void moveInPrefix(platform::Query &list, int step)
{
    switch (step) {
    case 0: list.First(); break;
    case -1: list.Prior(); break;
    case 1: list.Next(); break;
    // Not only 2 but every step other than 0, -1 and 1 ends up here.
    default: list.Last(); break;
    }
}

StepButtons makeStepButtons(
    const std::function<QPushButton *(const char *name, const QString &caption)> &button)
{
    // Small buttons as wide as their few letters.
    auto step = [&](const char *name, const char *caption, const char *hint) {
        // The factory must return a button, as it is used at once. The width is measured from the
        // button's own text and font, plus 20 pixels for the frame.
        QPushButton *b = button(name, QString::fromLatin1(caption));
        b->setToolTip(QString::fromUtf8(hint));
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
        return b;
    };
    // A braced list is evaluated from left to right, so the factory makes the buttons in the order
    // shown, which is also the order of the fields in StepButtons.
    return {step("btnPrimeiro", "|<", "Primeiro Registro"),
            step("btnAnterior", "<", "Registro Anterior"),
            step("btnProximo", ">", "Próximo Registro"),
            step("btnUltimo", ">|", "Último Registro")};
}

platform::Button askToSaveChanges(QWidget *parent)
{
    // This only asks; the caller has to save, discard or stay according to the button returned.
    return platform::MessageBox(parent, {.text = QStringLiteral("O produto atual tem alterações não salvas. Deseja salvá-las?"), .title = platform::titles::Atencao, .icon = platform::Icon::Question, .buttons = platform::Button::Yes | platform::Button::No | platform::Button::Cancel});
}

void paintPriceField(QWidget *field, bool white)
{
    const QColor base = white ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
    const QColor disabledText(0x30, 0x30, 0x30);
    // A field that has no palette of its own may match by inheritance and change with its parent
    // later, so the test below also wants WA_SetPalette before it skips the work.
    QPalette palette = field->palette();
    // A new palette goes through every child and style of the field: only
    // when a colour really changes.
    if (field->testAttribute(Qt::WA_SetPalette)
        && palette.color(QPalette::Active, QPalette::Base) == base
        && palette.color(QPalette::Inactive, QPalette::Base) == base
        && palette.color(QPalette::Disabled, QPalette::Base) == base
        && palette.color(QPalette::Disabled, QPalette::Text) == disabledText)
        return;
    // Without a group setColor sets Active, Inactive and Disabled together, which is why the test
    // above looks at all three. The dark text is set for Disabled alone, and an enabled field
    // keeps its usual text colour.
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    field->setPalette(palette);
}

} // namespace productrecord
