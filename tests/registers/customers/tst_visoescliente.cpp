#include "tests/support/widgets.h"

#include <QApplication>

#include "platform/print/preview.h"
#include "platform/settings.h"
#include "registers/customers/browser.h"
#include "registers/customers/tfrmfichadecliente.h"
#include "registers/customers/tfrmmapacliente.h"
#include "registers/customers/tfrmpedidoconsulta.h"
#include "registers/customers/tfrmprocmunicipios.h"
#include "tests/support/paper.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

using platform::Button;

namespace {

QString dumpOf(QDialog *preview)
{
    // The preview's job is read while the dialog is still open, so this has to be called from
    // inside a modal handler.
    return tests::paperText(tests::previewJob(preview));
}

// The card's printout as the preview shows it.
QString printed(TfrmFichaDeCliente &w)
{
    QString dump;
    // The handler is registered before the click because the preview is modal and the dump can
    // only be taken while it is up. If no preview appears the dump stays empty and the caller's
    // comparison fails.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        dump = dumpOf(d);
        return 0;
    });
    w.btnImprimir->click();
    return dump;
}

// The text of one page of a dump, from its heading to the next page.
QString pageOf(const QString &dump, int page)
{
    // Splitting removes the start of each heading, so it is put back on the part returned. The
    // empty text before the first heading is skipped, which makes page 1 the first part. Pages
    // count from 1, and a page past the end gives an empty string.
    const QStringList pages = dump.split(QRegularExpression(QStringLiteral("^== página "),
                                                            QRegularExpression::MultilineOption),
                                         Qt::SkipEmptyParts);
    return page <= pages.size() ? QStringLiteral("== página ") + pages[page - 1] : QString();
}

void writeImage(const QString &path, int side)
{
    // The side length is what tells one picture from another in the photo tests: JPEG is lossy,
    // but it keeps the width exactly.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "JPG"));
}

// Orders of customer 6 on 10/03 and today (16/03), and one of another customer today.
void seedOrders()
{
    // Order 12 falls on the same day as order 11 but belongs to customer 7, so a query that lost
    // its customer condition would show 999 and fail the row and total checks.
    tests::exec(QStringLiteral("insert into pedido (numped, codcli, dtpedido, vlliquido, Estatistica) values "
                               "(10, 6, '2026-03-10', 1234.5, 'S'), (11, 6, '2026-03-16', 80, 'S'), "
                               "(12, 7, '2026-03-16', 999, 'S')"));
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, dtpedido, qt, "
                               "punit, vlliq) values (10, 6, 901, '2026-03-10', 2, 617.25, 1234.5), "
                               "(11, 6, 902, '2026-03-16', 1.5, 53.33, 80), "
                               "(12, 7, 901, '2026-03-16', 1, 999, 999)"));
}

} // namespace

class TestVisoesCliente : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fichaAbreComClienteEItens();
    void fichaPeriodo_data();
    void fichaPeriodo();
    void fichaDesmarcarVoltaTudoEMantemTotal();
    void fichaCalendarioPreencheData();
    void fichaFoto_data();
    void fichaFoto();
    void fichaTeclas_data();
    void fichaTeclas();
    void fichaPessoaFisicaSemPedidos();
    void fichaContinuaNaPaginaSeguinte_data();
    void fichaContinuaNaPaginaSeguinte();

    void mapaGravaPaginaEAbreNoNavegador();

    void pedidoConsultaLegendasESaida_data();
    void pedidoConsultaLegendasESaida();

    void municipiosAbreTodosESaiSemEscolha_data();
    void municipiosAbreTodosESaiSemEscolha();

private:
    // Addresses the windows asked to open, in order. It is filled by the opener installed in
    // initTestCase and emptied before each test.
    QList<QUrl> m_opened;
    // Serves as the program folder for the whole run, so the map page and the translated Windows
    // photo folder land here. It is removed together with the test object.
    QTemporaryDir m_folder;
};

void TestVisoesCliente::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Replaces the opener so that no real browser starts. Returning true reports success to the
    // window, and the lambda holds this object, which lives as long as the tests run.
    browserOpener() = [this](const QUrl &url) {
        m_opened << url;
        return true;
    };
    platform::setProgramFolder(m_folder.path());
}

void TestVisoesCliente::init()
{
    tests::TestCase::init();
    // Only these three tables are emptied. Whatever a test changes elsewhere survives into the
    // next one unless it is put back, as cleanup does for the photo folder.
    tests::truncate({QStringLiteral("cadcliente"), QStringLiteral("pedido"),
                     QStringLiteral("pedidoitens")});
    // The two customers differ on purpose: 6 is a company with a CNPJ and a periodicidade of 5,
    // while 7 is a person with only a CPF, no telephone and a periodicidade of 0.
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, endereco, cidade, bairro, uf, cep, tel1, cnpj, "
        "ie, cpf, tipofj, periodicidade) values (6, 'JOIAS LTDA', 'AV B', 'CAMPINAS', 'CAMBUI', "
        "'SP', '13.000-000', '(19)3333-4444', '11.222.333/0001-81', '244.000.000.111', null, "
        "'J', 5), (7, 'OUTRA', 'RUA C', 'SANTOS', 'GONZAGA', 'SP', '11.000-000', null, null, "
        "null, '123.456.789-09', 'F', 0)"));
    // The product table is not emptied between tests, so from the second test on these rows may
    // already exist. The upsert resets their texts instead of failing on the duplicate key.
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, referencia) values "
                               "(901, 'ANEL OURO', 'AN0001'), (902, 'BRINCO', 'BR0001') on duplicate key update descricao = values(descricao), referencia = values(referencia)"));
    m_opened.clear();
}

void TestVisoesCliente::cleanup()
{
    // The photo test points this parameter at a temporary folder. Clearing it here, even after a
    // failed test, keeps later cards from looking for pictures there.
    tests::exec(QStringLiteral("update cadparametos set fotos = null"));
    tests::TestCase::cleanup();
}

void TestVisoesCliente::fichaAbreComClienteEItens()
{
    seedOrders();
    // The owner is declared before the window so that the window is destroyed first. In the other
    // order the owner would delete a child that lives on the stack.
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    QCOMPARE(w.windowTitle(), QStringLiteral("Ficha de Cliente"));
    QStringList shown;
    for (QLabel *l : {w.lblCliente, w.lblEndereco, w.lblCidade, w.lblCep, w.lblUf, w.lblFone,
                      w.DtProxVisita, w.lblTotal})
        shown << l->text();
    // The next visit is not a plain sum: 16/03/2026 is a Monday, five days on is Saturday 21/03,
    // and the card shows Monday 23/03. The last entry is the total, which stays blank until a
    // period is applied.
    QCOMPARE(shown, (QStringList{QStringLiteral("JOIAS LTDA"), QStringLiteral("AV B"),
                                 QStringLiteral("CAMPINAS"), QStringLiteral("13.000-000"),
                                 QStringLiteral("SP"), QStringLiteral("(19)3333-4444"),
                                 QStringLiteral("23/03/2026"), QString()}));
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{QStringLiteral("DATA"), QStringLiteral("PEDIDO"),
                          QStringLiteral("REFERENCIA"), QStringLiteral("DESCRIÇÃO"),
                          QStringLiteral("QTDE"), QStringLiteral("VALOR")}));
    // The latest order comes first, and the order of customer 7 is absent. Each string joins the
    // cells of one row with a bar.
    QCOMPARE(gridRows(w.DBGrid1),
             (QStringList{QStringLiteral("16/03/2026|11|BR0001|BRINCO|1,50|80,00"),
                          QStringLiteral("10/03/2026|10|AN0001|ANEL OURO|2,00|1.234,50")}));
    // The dates start enabled and empty.
    QVERIFY(w.d1->isEnabled() && w.d2->isEnabled());
    QVERIFY(!QDate::fromString(w.d1->text(), QStringLiteral("dd/MM/yyyy")).isValid());
}

void TestVisoesCliente::fichaPeriodo_data()
{
    QTest::addColumn<QString>("from"); // empty: tick "Especificar Data"
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message");
    // Ticking the box fills both dates with today and filters at once, without F5, so only order
    // 11 remains.
    QTest::newRow("marcar: hoje") << QString() << QString() << QStringList{QStringLiteral("11")}
                                  << QStringLiteral("80,00") << QString();
    // Both ends of the period count: order 11 is dated on its last day. The total is 80,00 +
    // 1.234,50 = 1.314,50.
    QTest::newRow("período digitado")
        << QStringLiteral("01/03/2026") << QStringLiteral("16/03/2026")
        << QStringList{QStringLiteral("11"), QStringLiteral("10")} << QStringLiteral("1.314,50")
        << QString();
    QTest::newRow("período sem pedidos: total vazio")
        << QStringLiteral("01/01/2026") << QStringLiteral("31/01/2026") << QStringList{}
        << QString() << QString();
    // 31/02 does not exist, so the search is refused with a message. The grid keeps both orders it
    // opened with and the total remains blank.
    QTest::newRow("data inválida: recusa")
        << QStringLiteral("31/02/2026") << QStringLiteral("16/03/2026")
        << QStringList{QStringLiteral("11"), QStringLiteral("10")} << QString()
        << QStringLiteral("Informe um período válido.");
}

void TestVisoesCliente::fichaPeriodo()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, orders);
    QFETCH(QString, total);
    QFETCH(QString, message);
    seedOrders();
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    w.show();
    // A widget reports focus only inside the active window, so the focus check on the first date
    // depends on this call.
    QApplication::setActiveWindow(&w);
    if (from.isEmpty()) {
        w.CheckBox1->click();
        QCOMPARE(w.d1->text(), QStringLiteral("16/03/2026"));
        QCOMPARE(w.d2->text(), QStringLiteral("16/03/2026"));
        QVERIFY(w.d1->hasFocus());
    } else {
        w.d1->setText(from);
        w.d2->setText(to);
        // The message box blocks the key press that raises it, so its answer must already be
        // waiting when F5 is sent.
        if (!message.isEmpty())
            tests::dialogs().answer(Button::Ok);
        QTest::keyClick(w.DBGrid1, Qt::Key_F5);
    }
    // Checked for the valid periods too, where the list must be empty, so an unexpected message
    // also fails the test.
    QCOMPARE(tests::dialogs().takeTexts(),
             message.isEmpty() ? QStringList{} : QStringList{message});
    QStringList seen;
    for (w.qryGrid->First(); !w.qryGrid->Eof(); w.qryGrid->Next())
        seen << w.qryGrid->FieldByName(QStringLiteral("numped")).AsString();
    QCOMPARE(seen, orders);
    QCOMPARE(w.lblTotal->text(), total);
}

void TestVisoesCliente::fichaDesmarcarVoltaTudoEMantemTotal()
{
    seedOrders();
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    w.CheckBox1->setChecked(true);
    QCOMPARE(w.qryGrid->RecordCount(), 1);
    QCOMPARE(w.lblTotal->text(), QStringLiteral("80,00"));
    w.CheckBox1->setChecked(false);
    QCOMPARE(w.qryGrid->RecordCount(), 2);
    QVERIFY(!w.d1->isEnabled() && !w.d2->isEnabled());
    // Unticking brings back both rows, worth 1.314,50 together, but the label keeps the 80,00 of
    // the last period. A change that recalculates or blanks the total here breaks this
    // expectation.
    QCOMPARE(w.lblTotal->text(), QStringLiteral("80,00"));
}

void TestVisoesCliente::fichaCalendarioPreencheData()
{
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    w.show();
    auto *drop = w.d2->findChild<QAction *>(QStringLiteral("d2Calendario"));
    QVERIFY(drop);
    drop->trigger();
    // The calendar is looked up after the action has been triggered. With the date field still
    // empty it opens on today.
    auto *calendar = w.d2->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 16));
    // The signal is emitted directly instead of clicking a day cell, so the test does not depend
    // on how the calendar is laid out.
    Q_EMIT calendar->clicked(QDate(2026, 2, 27));
    QCOMPARE(w.d2->text(), QStringLiteral("27/02/2026"));
}

void TestVisoesCliente::fichaFoto_data()
{
    QTest::addColumn<QString>("folder");     // the parameters' folder; empty: a local one
    QTest::addColumn<QStringList>("files"); // name and side of each picture in the folder
    QTest::addColumn<int>("first");         // side shown on the first row (0: nothing)
    QTest::addColumn<int>("second");        // after moving to the second row
    // The rows: BRINCO (BR0001) first, ANEL OURO (AN0001) second.
    QTest::newRow("cada produto a sua")
        << QString() << QStringList{QStringLiteral("BR0001.jpg:10"), QStringLiteral("AN0001.jpg:20")} << 10
        << 20;
    QTest::newRow("sem foto: o logo") << QString() << QStringList{QStringLiteral("BR0001.jpg:10"),
                                                     QStringLiteral("logo.jpg:30")}
                                      << 10 << 30;
    // With neither a photo nor a logo for the second row the image is left alone, so the 10 pixel
    // picture of BRINCO is still there after moving to ANEL OURO.
    QTest::newRow("nem foto nem logo: fica a anterior")
        << QString() << QStringList{QStringLiteral("BR0001.jpg:10")} << 10 << 10;
    QTest::newRow("pasta vazia: nada") << QString() << QStringList{} << 0 << 0;
    QTest::newRow("pasta do Windows")
        << QStringLiteral("C:\\FOTOS\\")
        << QStringList{QStringLiteral("BR0001.jpg:10"), QStringLiteral("logo.jpg:30")} << 10 << 30;
}

void TestVisoesCliente::fichaFoto()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(int, first);
    QFETCH(int, second);
    seedOrders();
    QTemporaryDir local;
    // A Windows folder lives under the folder "windows" beside the program.
    const QDir pictures(folder.isEmpty() ? local.path()
                                         : m_folder.filePath(QStringLiteral("windows/c/FOTOS")));
    QVERIFY(pictures.mkpath(QStringLiteral(".")));
    // Each entry is a name and a side joined by a colon, so "BR0001.jpg:10" writes a 10 by 10
    // picture under that name.
    for (const QString &file : files)
        writeImage(pictures.filePath(file.section(u':', 0, 0)), file.section(u':', 1).toInt());
    // The parameter ends in a separator in both forms, the local path and the Windows one.
    tests::exec(QStringLiteral("update cadparametos set fotos = ?"),
                {QVariant(folder.isEmpty() ? local.path() + u'/' : folder)});
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    // The width identifies the file that was loaded, and 0 means that no picture is set. Moving
    // the query alone must change the picture, with no click on the grid.
    QCOMPARE(w.Image1->pixmap().width(), first);
    w.qryGrid->Next();
    QCOMPARE(w.Image1->pixmap().width(), second);
}

void TestVisoesCliente::fichaTeclas_data()
{
    QTest::addColumn<int>("key");
    // The outcome is coded in the text: "preview" and "closed" stand for themselves, a text ending
    // in a full stop is the message expected, and an empty text means that nothing happens.
    QTest::addColumn<QString>("outcome");
    QTest::newRow("F3 imprime") << int(Qt::Key_F3) << QStringLiteral("preview");
    // The dates are empty when the card opens, so F5 gets the same refusal as an invalid date.
    QTest::newRow("F5 pesquisa") << int(Qt::Key_F5) << QStringLiteral("Informe um período válido.");
    QTest::newRow("Esc sai") << int(Qt::Key_Escape) << QStringLiteral("closed");
    // The card's keys replace the base window's: F2 opens no NCM list.
    QTest::newRow("F2 nada") << int(Qt::Key_F2) << QString();
}

void TestVisoesCliente::fichaTeclas()
{
    QFETCH(int, key);
    QFETCH(QString, outcome);
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    w.show();
    QApplication::setActiveWindow(&w);
    bool previewed = false;
    if (outcome == u"preview")
        tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *) {
            previewed = true;
            return 0;
        });
    else if (outcome.endsWith(u'.'))
        tests::dialogs().answer(Button::Ok);
    QTest::keyClick(w.DBGrid1, Qt::Key(key));
    QCOMPARE(previewed, outcome == u"preview");
    QCOMPARE(w.isVisible(), outcome != u"closed");
    QCOMPARE(tests::dialogs().takeTexts(),
             outcome.endsWith(u'.') ? QStringList{outcome} : QStringList{});
}

void TestVisoesCliente::fichaPessoaFisicaSemPedidos()
{
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{7});
    // A periodicidade of 0 and no orders give today as the next visit.
    QCOMPARE(w.DtProxVisita->text(), QStringLiteral("16/03/2026"));
    QCOMPARE(w.qryGrid->RecordCount(), 0);
    // Each dump line begins with the print line and the columns covered: "Total: 0,00" has 11
    // characters and ends at column 96, so it starts at 86. The document line shows the CPF for
    // this customer, and the total is printed even without any items.
    QCOMPARE(printed(w), QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"02  27+3..64+7       8  Ficha de Cliente\n"
        u"04  5..11+7         64  Nome: OUTRA\n"
        u"05  5..14+5         64  Endereco: RUA C\n"
        u"05  60..69+5        64  Cep: 11.000-000\n"
        u"06  5..13+8         64  Cidade: SANTOS\n"
        u"06  60..69+5        64  Bairro: GONZAGA\n"
        u"06  80..86          64  Estado: SP\n"
        u"07  5..17+3         64  CPF: 123.456.789-09\n"
        u"08  5..20+8         64  Prox. Visita: 16/03/2026\n"
        u"09  2..12           32  Data Visita\n"
        u"09  15..23          32  Descricao\n"
        u"09  75..77          32  Qnt\n"
        u"09  87..96          32  Valor liq.\n"
        u"10  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"11  86..96          33  Total: 0,00\n"));
}

void TestVisoesCliente::fichaContinuaNaPaginaSeguinte_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("secondPage");
    // One row a day from 02/01/2026, the latest first: page 1 takes lines 11 to 61.
    QTest::newRow("duas linhas a mais")
        << 53
        << QString::fromUtf16(
               u"== página 2 de 2 ==\n"
               u"02  2..11           32  03/01/2026\n"
               u"02  15..23          32  ANEL OURO\n"
               u"02  75..75          32  1\n"
               u"02  93..96          32  1,00\n"
               u"03  2..11           32  02/01/2026\n"
               u"03  15..23          32  ANEL OURO\n"
               u"03  75..75          32  1\n"
               u"03  93..96          32  1,00\n"
               u"04  85..96          33  Total: 53,00\n");
    QTest::newRow("página cheia: só o total segue")
        << 51
        << QString::fromUtf16(
               u"== página 2 de 2 ==\n"
               u"02  85..96          33  Total: 51,00\n");
}

void TestVisoesCliente::fichaContinuaNaPaginaSeguinte()
{
    QFETCH(int, rows);
    QFETCH(QString, secondPage);
    QStringList values;
    // Item i is dated i days after 01/01/2026 and is worth 1, so the total equals the number of
    // rows. A single arg call fills both places marked %1. No rows go into pedido: the card lists
    // the items without them.
    for (int i = 1; i <= rows; ++i)
        values << QStringLiteral("(%1, 6, 901, date_add('2026-01-01', interval %1 day), 1, 1)")
                      .arg(i);
    tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, dtpedido, qt, "
                               "vlliq) values ")
                + values.join(u','));
    QDialog owner;
    TfrmFichaDeCliente w(&owner);
    w.prepare(CustomerCard{6});
    // Printing goes through the same rows as the grid. Starting on the last row lets the final
    // check show that the position is restored, not just left at the first row.
    w.qryGrid->Last();
    const QString dump = printed(w);
    const QString first = pageOf(dump, 1);
    QVERIFY(first.contains(QStringLiteral("\n61  2..11           32  %1\n")
                               .arg(QDate(2026, 1, 1).addDays(rows - 50).toString(
                                   QStringLiteral("dd/MM/yyyy")))));
    QVERIFY(first.endsWith(QStringLiteral("62  2..9            32  Continua\n")));
    QCOMPARE(pageOf(dump, 2), secondPage);
    // The grid is left on the row the user was on.
    QCOMPARE(w.qryGrid->RecNo(), rows);
}

void TestVisoesCliente::mapaGravaPaginaEAbreNoNavegador()
{
    // The key is read from the environment, so it has to be set before the window writes its page.
    // It is unset at the end of the test.
    qputenv("TARVELO_MAPA_CHAVESERVICO", "abc-123");
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("Mapa.html"));
    {
        // A long old page is left in place first. If the window wrote over it without truncating,
        // a run of x would remain after the new text. The inner block closes the file before the
        // window opens.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    tests::exec(QStringLiteral("update cadempresa set endereco = 'AV PAULISTA', numero = '1000', "
                               "cidade = 'SÃO PAULO', uf = 'SP' where codempresa = 1"));
    QDialog owner;
    TfrmMapaCliente w(&owner);
    w.prepare(RouteDestination{QStringLiteral("RUA A , 1 , CAMPINAS , SP")});
    w.show();
    QCOMPARE(TfrmMapaCliente::pagePath(), path);
    // The page is written and opened once just by preparing and showing the window, before any
    // button is pressed.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(w.edtDestino->text(), QStringLiteral("RUA A , 1 , CAMPINAS , SP"));
    // The file is read afresh on each call and decoded as Latin-1, matching the charset the page
    // declares. A page written as UTF-8 would fail on the origin with SÃO PAULO.
    const auto page = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    QString written = page();
    // Looks for 21 x in a row, because a single x occurs in the page's own text, for instance in
    // "xhtml".
    QVERIFY(!written.contains(u'x' + QString(20, u'x')));
    QVERIFY(written.startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
                                              "Transitional//EN\"")));
    for (const QString &part :
         {QStringLiteral("charset=iso-8859-1"), QStringLiteral("key='abc-123'"),
          QStringLiteral("origem = \"AV PAULISTA , 1000 , SÃO PAULO , SP\";"),
          QStringLiteral("destino = \"RUA A , 1 , CAMPINAS , SP\";"),
          QStringLiteral("new GSize(710,480)"),
          QStringLiteral("new GLatLng(-23.547779, -46.639366), 12)"),
          QStringLiteral("directions.load(origem + \" to \" + destino, {locale: \"pt_BR\"});"),
          QStringLiteral("<div id=\"map\"></div>\n<form action=\"#\" method=\"POST\"></form>\n"
                         "<div id=\"route\"></div>")})
        QVERIFY2(written.contains(part), qPrintable(part));

    // Procurar writes the page again from the edits as typed.
    w.edtOrigem->setText(QStringLiteral("RUA NOVA , 2 , SANTOS , SP"));
    // The button writes and opens the page again, so a second address is recorded. The origin now
    // comes from the edit and no longer from the company row.
    w.btnAlterar->click();
    QCOMPARE(m_opened.size(), 2);
    written = page();
    QVERIFY(written.contains(QStringLiteral("origem = \"RUA NOVA , 2 , SANTOS , SP\";")));
    w.btnSair->click();
    QVERIFY(!w.isVisible());
    qunsetenv("TARVELO_MAPA_CHAVESERVICO");
}

void TestVisoesCliente::pedidoConsultaLegendasESaida_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<QStringList>("captions"); // header captions, then the exit button
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("escCloses");
    QTest::newRow("consulta (quitados)")
        << false
        << QStringList{QStringLiteral("Pedido:"), QStringLiteral("Dt. Pedido:"),
                       QStringLiteral("Dt. Faturamento:"), QStringLiteral("Cliente:"),
                       QStringLiteral("Valor:"), QStringLiteral("Sair")}
        << QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"),
                       QStringLiteral("Preço"), QStringLiteral("Qtde"), QStringLiteral("Total")}
        << false;
    QTest::newRow("consulta 2 (em aberto)")
        << true
        << QStringList{QStringLiteral("PEDIDO"), QStringLiteral("DATA"),
                       QStringLiteral("FATURAMENTO"), QStringLiteral("CLIENTE"),
                       QStringLiteral("VALOR"), QStringLiteral("Sair [ESC]")}
        << QStringList{QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"),
                       QStringLiteral("PREÇO"), QStringLiteral("QTDE"), QStringLiteral("TOTAL")}
        << true;
}

void TestVisoesCliente::pedidoConsultaLegendasESaida()
{
    QFETCH(bool, second);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, titles);
    QFETCH(bool, escCloses);
    seedOrders();
    QDialog owner;
    // Both windows are driven through their common base. The pointer is declared after the owner,
    // so the window is gone before the owner deletes its children.
    std::unique_ptr<PedidoConsultaBase> w;
    if (second)
        w = std::make_unique<TfrmPedidoConsulta2>(&owner);
    else
        w = std::make_unique<TfrmPedidoConsulta>(&owner);
    w->prepare(OrderOfTitle{10});
    QCOMPARE(w->windowTitle(), QStringLiteral("Pedido"));
    QStringList shown;
    // Labels whose object name starts with lbl carry values; the others are the fixed captions.
    // They are compared in child order, so creating them in another order changes the result.
    for (QLabel *l : w->Panel1->findChildren<QLabel *>())
        if (!l->objectName().startsWith(u"lbl"))
            shown << l->text();
    shown << w->btnSair->text();
    QCOMPARE(shown, captions);
    QCOMPARE(gridTitles(w->DBGrid1), titles);
    QCOMPARE(gridRows(w->DBGrid1), QStringList{QStringLiteral("901|ANEL OURO|617,25|2|1.234,50")});
    QCOMPARE(w->lblValor->text(), QStringLiteral("1.234,50"));
    w->show();
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w->DBGrid1, Qt::Key_Escape);
    // Esc closes only the second window. The first must still be visible here, and the exit button
    // below then closes it.
    QCOMPARE(w->isVisible(), !escCloses);
    w->btnSair->click();
    QVERIFY(!w->isVisible());
}

void TestVisoesCliente::municipiosAbreTodosESaiSemEscolha_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("Esc sai sem escolha") << int(Qt::Key_Escape) << QStringList{};
    // Enter hands the row to the opener in two steps: fill with the value 3550308, then after. Esc
    // must leave the log empty.
    QTest::newRow("Enter escolhe")
        << int(Qt::Key_Return)
        << QStringList{QStringLiteral("fill TfrmProcMunicipios 3550308"),
                       QStringLiteral("after TfrmProcMunicipios")};
}

void TestVisoesCliente::municipiosAbreTodosESaiSemEscolha()
{
    QFETCH(int, key);
    QFETCH(QStringList, log);
    PickOpener opener;
    // The search is created on the heap and deleted by the test itself once the log has been
    // compared. The opener is declared first and outlives it.
    auto *search = new TfrmProcMunicipios(&opener);
    search->prepare(opener.target(QStringLiteral("TfrmProcMunicipios")));
    QCOMPARE(search->windowTitle(), QStringLiteral("Procura de Municípios"));
    QCOMPARE(gridTitles(search->DBGrid1), (QStringList{QStringLiteral("MUNICÍPIO"),
                                                       QStringLiteral("UF")}));
    // Opening lists every municipality by name.
    QCOMPARE(search->query()->RecordCount(), 5570);
    QCOMPARE(search->query()->FieldByName(QStringLiteral("nome")).AsString(),
             QStringLiteral("Abadia de Goiás"));
    search->show();
    QApplication::setActiveWindow(search);
    search->MaskEdit2->setFocus();
    // The edit turns the typing into capitals, and the search ignores both case and accents: "SAO
    // PAULO" lands on "São Paulo".
    QTest::keyClicks(search->MaskEdit2, QStringLiteral("sao paulo"));
    QCOMPARE(search->MaskEdit2->text(), QStringLiteral("SAO PAULO"));
    QCOMPARE(search->query()->FieldByName(QStringLiteral("nome")).AsString(),
             QStringLiteral("São Paulo"));
    // Esc is sent from the edit and Enter from the grid, so each key is tried on a different
    // widget of the window.
    QTest::keyClick(key == Qt::Key_Escape ? static_cast<QWidget *>(search->MaskEdit2)
                                          : search->DBGrid1,
                    Qt::Key(key));
    QVERIFY(!search->isVisible());
    QCOMPARE(opener.log, log);
    delete search;
}

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included after it; without that include the program does not link.
TARVELO_TEST_MAIN(TestVisoesCliente)
#include "tst_visoescliente.moc"
