// A text copied from one column into another is cut to the column it goes
// into: the sources are searched for every copy (in a statement's text, or a
// value read by name and bound into a write), each held against the widths
// information_schema gives, so a copy written later is checked the day it is.
#include "tests/db/copiedtexts.h"

#include "platform/connection.h"
#include "platform/data/statement.h"
#include "tests/support/testsupport.h"

#include <QScopeGuard>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

class TestTextosCopiados : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void copiesInAStatement_data();
    void copiesInAStatement();
    void copiesThroughABoundValue();
    void everyCopyFitsItsColumn();
    void everyFillByCodeFitsItsColumn();
    void fileWritersCutByCharacters();
    void serverRefusalInTheClerksWords_data();
    void serverRefusalInTheClerksWords();

private:
    std::unique_ptr<copiedtexts::Analyzer> m_analyzer;
};

QStringList described(const QList<copiedtexts::Copy> &copies, bool onlyTooLong = false)
{
    QStringList out;
    for (const copiedtexts::Copy &c : copies)
        if (!onlyTooLong || !c.fits())
            out << u"%1 (%2) <- %3 (%4)"_s.arg(c.target).arg(c.targetWidth).arg(c.source).arg(c.sourceWidth);
    return out;
}

void TestTextosCopiados::initTestCase()
{
    copiedtexts::Schema texts;
    copiedtexts::Columns columns;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    QVERIFY(q.exec(u"select lower(table_name), lower(column_name), ifnull(character_maximum_length, 0), data_type "
                   u"from information_schema.columns where table_schema = database() "
                   u"order by table_name, ordinal_position"_s));
    while (q.next()) {
        const QString type = q.value(3).toString();
        columns[q.value(0).toString()] << q.value(1).toString();
        if (type == u"varchar" || type == u"char")
            texts[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toInt());
    }
    QVERIFY(texts.value(u"cadfornec"_s).value(u"fornecedor"_s) > texts.value(u"nfentradas"_s).value(u"transportador"_s));
    m_analyzer = std::make_unique<copiedtexts::Analyzer>(texts, columns);
}

// Each form of copy the program writes is found and measured; a cut is seen
// as one, whichever way it is written.
void TestTextosCopiados::copiesInAStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("copies");
    const QString fornecedor = u"nfentradas.transportador (50) <- cadfornec.fornecedor (90)"_s;
    QTest::newRow("update_join_por_apelidos") << uR"(
        update nfentradas n
        join cadfornec f on f.codfornec = n.codfornec
        set n.Transportador = f.fornecedor, n.UFTransportador = f.uf
        where n.numtransent = :chave)"_s
        << QStringList{fornecedor, u"nfentradas.uftransportador (2) <- cadfornec.uf (2)"_s};
    QTest::newRow("update_de_varias_tabelas") << uR"(
        update nfentradas, cadfornec set nfentradas.Transportador = ifnull(cadfornec.fornecedor, '')
        where cadfornec.codfornec = nfentradas.codfornec)"_s
        << QStringList{fornecedor};
    QTest::newRow("cortes") << uR"(
        update nfentradas n join cadfornec f on f.codfornec = n.codfornec
        set n.Transportador = left(f.fornecedor, 50), n.EnderecoTrasportador = substr(trim(f.endereco), 1, 50),
            n.IETransportador = cast(f.ie as char(20)), n.CPFTransportador = left(f.cpf, 30))"_s
        << QStringList{u"nfentradas.transportador (50) <- cadfornec.fornecedor (50)"_s,
                       u"nfentradas.enderecotrasportador (50) <- cadfornec.endereco (50)"_s,
                       u"nfentradas.ietransportador (20) <- cadfornec.ie (20)"_s,
                       u"nfentradas.cpftransportador (20) <- cadfornec.cpf (30)"_s};
    QTest::newRow("insert_select_de_tabela_derivada") << uR"(
        insert into nfsaidasitens (numtranssaida, und, cfop)
        select :chave, l.und, l.CFOPVenda
        from (select p.und, p.CFOPVenda from pedidoitens i join cadprod p on p.codprod = i.codprod) l)"_s
        << QStringList{u"nfsaidasitens.und (5) <- cadprod.und (5)"_s, u"nfsaidasitens.cfop (5) <- cadprod.cfopvenda (5)"_s};
    QTest::newRow("insert_values_com_subconsulta_e_concat") << uR"(
        insert into etiquetas (codprod, codfabricante, referencia)
        values (:codprod, (select codfabricante from cadprod where codprod = :codprod),
                concat('R', (select p.Referencia from cadprod p where p.codprod = :codprod))))"_s
        << QStringList{u"etiquetas.codfabricante (20) <- cadprod.codfabricante (25)"_s,
                       u"etiquetas.referencia (20) <- 'R' + cadprod.referencia (21)"_s};
    QTest::newRow("sem_copia") << uR"(
        update nfentradas set Transportador = :nome, obs = 'OK' where numtransent = :chave)"_s
        << QStringList{};
}

void TestTextosCopiados::copiesInAStatement()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, copies);
    const copiedtexts::SourceFile file = copiedtexts::parseSource(u"x.cpp"_s, u"constexpr auto kX = R\"("_s + sql
                                                                                 + u")\";\n"_s);
    QCOMPARE(described(copiedtexts::copiesIn(*m_analyzer, {file})), copies);
}

// A value read by name and bound into a write is traced to its column:
// straight from the row, through a variable, into a dataset's field.
void TestTextosCopiados::copiesThroughABoundValue()
{
    const QString source = uR"cpp(
constexpr auto kSupplier = R"(
select fornecedor, cidade from cadfornec where codfornec = :codfornec)";
constexpr auto kCarrier = R"(
update nfentradas set Transportador = :nome, CidadeTransportador = :cidade, IETransportador = left(:ie, 20)
where numtransent = :chave)";
constexpr auto kNote = "select numtransent, Transportador, obs from nfentradas where numtransent = :chave";

void copy(qint64 chave)
{
    const auto supplier = platform::sql::rows(kSupplier, {{"codfornec", 3}});
    const QString city = supplier->FieldByName(u"cidade"_s).AsString();
    platform::sql::run(kCarrier, {{"nome", supplier->FieldByName(u"fornecedor"_s).AsString()},
                                  {"cidade", city},
                                  {"ie", supplier->FieldByName(u"ie"_s).AsString()},
                                  {"chave", chave}});
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNote));
    qryNota->FieldByName(u"obs"_s).setValue(supplier->FieldByName(u"fornecedor"_s).AsString().left(80));
}

constexpr auto kCustomer = "select endereco, numero from cadcliente where codcli = :codcli";

void fromCustomer(const Driver &driver)
{
    const auto customer = platform::sql::rows(kCustomer, {{"codcli", 1}});
    const auto take = [&](const char *column) { return customer->FieldByName(QString::fromLatin1(column)).AsString(); };
    qryNota->FieldByName(u"EnderecoTrasportador"_s).setValue(take("endereco") + u", "_s + take("numero"));
    qryNota->FieldByName(u"Transportador"_s).setValue(driver.name);
}

constexpr auto kCard = R"(
select contasreceber.codrec, cadmoeda.moeda as cartao
from contasreceber left join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codrec = :codrec)";
constexpr auto kFee = "insert into contaspagar (valor, Duplicata) values (:valor, :duplicata)";

void fee(qint64 codrec)
{
    auto title = statement(QString::fromLatin1(kCard));
    title->bind(QStringLiteral("codrec"), codrec);
    title->Open();
    const auto field = [&](const char *name) -> platform::Field & {
        return title->FieldByName(QString::fromLatin1(name));
    };
    auto payable = statement(QString::fromLatin1(kFee));
    payable->bind(QStringLiteral("valor"), 1);
    payable->bind(QStringLiteral("duplicata"), field("cartao").AsString());
    payable->ExecSQL();
}
)cpp"_s;
    const auto copies = copiedtexts::copiesIn(*m_analyzer, {copiedtexts::parseSource(u"x.cpp"_s, source)});
    // A lambda reading its row by the name it is given; two fields joined
    // with a separator; a member of a structure is not followed; a column
    // read under another name, through a reader returning the field, bound
    // into a statement a helper of the file made.
    QCOMPARE(described(copies), (QStringList{u"nfentradas.transportador (50) <- cadfornec.fornecedor (90)"_s,
                                             u"nfentradas.cidadetransportador (40) <- cadfornec.cidade (30)"_s,
                                             u"contaspagar.duplicata (20) <- cadmoeda.moeda (50)"_s,
                                             u"nfentradas.obs (100) <- cadfornec.fornecedor (80)"_s,
                                             u"nfentradas.enderecotrasportador (50) <- cadcliente.endereco (60)"_s}));
}

void TestTextosCopiados::everyCopyFitsItsColumn()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    const auto files = copiedtexts::programSources(root);
    QVERIFY(files.size() > 100);
    const auto copies = copiedtexts::copiesIn(*m_analyzer, files);
    QStringList tooLong;
    for (const copiedtexts::Copy &c : copies) {
        if (qEnvironmentVariableIsSet("TARVELO_COPIAS"))
            qInfo().noquote() << c.describe();
        if (!c.fits())
            tooLong << c.describe();
    }
    QVERIFY2(tooLong.isEmpty(), qPrintable(u"Textos copiados para colunas mais estreitas, sem corte:\n"_s
                                           + tooLong.join(u'\n')));
}

// Values a window gives a field from where the sweep cannot follow (the
// login, a member of a structure handed over, a code the window works out),
// each with where it comes from: a column, whose width the schema gives, or
// a width with the reason for it. A key "file|expression" holds in that file
// alone.
const QHash<QString, copiedtexts::KnownSource> kKnown{
    {u"CurrentLogin"_s, {u"cadusuario.login"_s}},
    // The users' register numbers its users one by one from 1.
    {u"CurrentUserCode"_s, {{}, 5}},
    // nfe::Driver, read from the employee chosen as driver.
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp|driver.name"_s, {u"cadfunc.nome"_s}},
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp|driver.address"_s, {u"cadfunc.endereco"_s}},
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp|driver.city"_s, {u"cadfunc.cidade"_s}},
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp|driver.state"_s, {u"cadfunc.uf"_s}},
    {u"fiscal/nfe/tfrmgeradorarqnfe.cpp|driver.cpf"_s, {u"cadfunc.cpf"_s}},
    // Typed in the cheque data dialog under the mask "000.000.000-00" or
    // "00.000.000/0000-00".
    {u"finance/cheques/tfrmcadcorrentista.cpp|holder.cpf"_s, {{}, 14}},
    {u"finance/cheques/tfrmcadcorrentista.cpp|holder.cnpj"_s, {{}, 18}},
    // The species of money of the parameters: a code, an int's digits.
    {u"finance/cashdesk/tfrmcreddinheirocaixa.cpp|cash.toString()"_s, {{}, 11}},
    // productrules::nextReference: two letters and at most seven digits.
    {u"*next"_s, {{}, 9}},
    // productrules::photoFileName: the reference and ".jpg".
    {u"*stored"_s, {{}, 24}},
    // productrules::barcodeFromCounter: a bigint's digits and a check digit.
    {u"registers/products/tfrmcadastroprodutos.cpp|m_drawnCode"_s, {u"cadprod.ean13"_s}},
    // The two-digit PIS/COFINS situation codes of the tax-code choices.
    {u"registers/products/tfrmcustos.cpp|code"_s, {{}, 2}},
    {u"productsale::Internal"_s, {{}, 1}},
    // The codes of kKinds, at most four letters.
    {u"stock/receipt/tfrmentmercadoria.cpp|cbEspecie->itemData(index)"_s, {{}, 4}},
    // kTypeCodes and receipt::Purchase.
    {u"stock/receipt/tfrmentmercadoria.cpp|tipo"_s, {{}, 2}},
    // The production stage's name as typed: its box takes at most 50 characters.
    {u"registers/customers/tfrmcadreparticao.cpp|Edit2->text()"_s, {{}, 50}},
};

void TestTextosCopiados::everyFillByCodeFitsItsColumn()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    const auto fills = copiedtexts::fillsIn(*m_analyzer, copiedtexts::programSources(root), kKnown);
    QStringList faults;
    for (const copiedtexts::Fill &f : fills) {
        qInfo().noquote() << f.describe();
        if (!f.fits())
            faults << f.describe();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(u"Campos preenchidos pelo programa sem caber na coluna:\n"_s
                                          + faults.join(u'\n')));
}

// A file the program writes for another program (the fiscal files, the NF-e
// TXT) counts its fields in characters, one byte each in Windows-1252: a
// text cut to a field by QString::left counts UTF-16 units, so a letter
// outside the basic plane is split in two and the field runs short. Every
// writer of such a file (a source that builds its records with the fixed
// records' home, itself or through its own header) cuts with
// platform::cutToChars.
void TestTextosCopiados::fileWritersCutByCharacters()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    const auto files = copiedtexts::programSources(root);
    QHash<QString, QString> texts;
    for (const copiedtexts::SourceFile &file : files)
        texts.insert(file.path, file.text);
    const auto writes = [](const QString &text) {
        return text.contains(u"\"core/fiscal/fixedrecord.h\""_s);
    };
    static const QRegularExpression unitsCut(u"\\.left\\(\\s*[^)\\s]"_s);
    QStringList writers;
    QStringList faults;
    for (const copiedtexts::SourceFile &file : files) {
        if (!file.path.endsWith(u".cpp"_s))
            continue;
        const QString header = file.path.chopped(4) + u".h"_s;
        if (!writes(file.text) && !writes(texts.value(header)))
            continue;
        writers << file.path;
        const QStringList lines = file.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString code = lines.at(i).section(u"//"_s, 0, 0);
            if (unitsCut.match(code).hasMatch())
                faults << u"%1:%2: %3"_s.arg(file.path).arg(i + 1).arg(lines.at(i).trimmed());
        }
    }
    QVERIFY(writers.contains(u"fiscal/nfe/nfetxtfile.cpp"_s));
    QVERIFY(writers.contains(u"fiscal/exports/dieffile.cpp"_s));
    QVERIFY2(faults.isEmpty(), qPrintable(u"Textos cortados por unidades UTF-16 num arquivo gravado:\n"_s
                                          + faults.join(u'\n')));
}

// What the strict server refuses of a value reaches the clerk in Portuguese,
// naming the column, whatever statement met it.
void TestTextosCopiados::serverRefusalInTheClerksWords_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("texto_longo") << u"insert into recusas (texto) values ('ABCDEF')"_s
                                 << u"O texto é maior do que o campo \"texto\" comporta."_s;
    QTest::newRow("copia_longa") << u"update recusas r join recusas s set r.texto = concat(s.texto, 'XXXXXX')"_s
                                 << u"O texto é maior do que o campo \"texto\" comporta."_s;
    QTest::newRow("fora_da_faixa") << u"insert into recusas (inteiro) values (70000)"_s
                                   << u"O valor está fora da faixa que o campo \"inteiro\" comporta."_s;
    QTest::newRow("inteiro_invalido") << u"insert into recusas (inteiro) values ('doze')"_s
                                      << u"O valor 'doze' não é válido para o campo \"inteiro\"."_s;
    QTest::newRow("data_invalida") << u"insert into recusas (dia) values ('2026-02-30')"_s
                                   << u"O valor '2026-02-30' não é válido para o campo \"dia\"."_s;
    QTest::newRow("obrigatorio_vazio") << u"insert into recusas (obrigatorio) values (null)"_s
                                       << u"O campo \"obrigatorio\" não pode ficar vazio."_s;
}

void TestTextosCopiados::serverRefusalInTheClerksWords()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    tests::exec(u"create table if not exists recusas (id int auto_increment primary key, texto varchar(5), "
                u"inteiro smallint, dia date, obrigatorio int not null default 0)"_s);
    tests::exec(u"insert into recusas (texto) values ('ABC')"_s);
    platform::Connection &connection = tests::TestDatabase::connection();
    QStringList told;
    auto hook = std::move(connection.onError);
    connection.onError = [&told](const QString &text) { told << text; };
    const auto restore = qScopeGuard([&] { connection.onError = std::move(hook); });
    try {
        platform::sql::run(sql);
        QFAIL("o servidor aceitou o valor");
    } catch (const platform::DatabaseError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(told, QStringList{message});
}

} // namespace

TARVELO_TEST_MAIN(TestTextosCopiados)
#include "tst_textoscopiados.moc"
