#include "tests/registers/fixtures.h"

#include <QApplication>

#include "registers/customers/tfrmcadastrofornecedores.h"
#include "registers/customers/tfrmpesquisafornecedores.h"

#include <QImage>
#include <QLabel>
#include <QTabWidget>

using platform::Button;

class TestFornecedores : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tests::TestCase::cleanup(); }

    void novoSalvarComPadroes();
    void semNomeNaoGrava();
    void documentos_data();
    void documentos();
    void excluir_data();
    void excluir();
    void pesquisaEntregaCodigoEBuscaLiteral();
    void lancamentosDoFornecedor();
};

void TestFornecedores::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadfornec"), QStringLiteral("contaspagar"),
                     QStringLiteral("cadcontagerencial"), QStringLiteral("nfentradas")});
    tests::exec(QStringLiteral("update cadprod set codfornec = null"));
}

void TestFornecedores::novoSalvarComPadroes()
{
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QVERIFY(w.edtCodFortes->isEnabled());
    QVERIFY(!w.edtFornecedor->isEnabled());
    w.btnNovo->click();
    type(w.edtFornecedor, QStringLiteral("ouro fino ltda"));
    w.edtCnpj->setFocus();
    type(w.edtCnpj, QStringLiteral("11222333000181"));
    w.edtFantasia->setFocus();
    QVERIFY(!w.edtCpf->isEnabled());
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(QStringLiteral("select concat_ws('|', fornecedor, cgc, ativo, codpais, "
                                          "prazoentrega, diasentregamercadoria) from cadfornec"))
                 .toString(),
             QStringLiteral("OURO FINO LTDA|11.222.333/0001-81|S|1058|0|0"));
    w.edtPesquisa->setText(QStringLiteral("OURO"));
    QCOMPARE(w.lblQuantidade->text(), QStringLiteral("1"));
    QVERIFY(w.btnAlterar->isEnabled() && w.btnCancelar->isEnabled());
}

void TestFornecedores::semNomeNaoGrava()
{
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("Por favor, digite o nome do fornecedor.")});
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfornec")).toInt(), 0);
    QVERIFY(w.isEditing());
}

void TestFornecedores::documentos_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("cpfEnabled");
    const QStringList none;
    const QStringList cnpjWrong{QStringLiteral("Existe um erro do CNPJ informado")};
    const QStringList cpfWrong{QStringLiteral("Existe um erro do CPF informado")};
    QTest::newRow("cnpj certo trava cpf") << "cnpj" << "11222333000181" << none << false;
    QTest::newRow("cnpj errado avisa") << "cnpj" << "11222333000182" << cnpjWrong << false;
    QTest::newRow("cnpj zerado libera cpf") << "cnpj" << "00000000000000" << none << true;
    QTest::newRow("cnpj em branco") << "cnpj" << "" << none << true;
    QTest::newRow("cnpj incompleto avisa") << "cnpj" << "1122" << cnpjWrong << false;
    QTest::newRow("cpf certo") << "cpf" << "12345678909" << none << true;
    QTest::newRow("cpf com digito zero") << "cpf" << "52998224725" << none << true;
    QTest::newRow("cpf errado avisa") << "cpf" << "12345678900" << cpfWrong << true;
}

void TestFornecedores::documentos()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(bool, cpfEnabled);
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    type(w.edtFornecedor, QStringLiteral("PRATA SA"));
    QLineEdit *edit = field == u"cnpj" ? w.edtCnpj : w.edtCpf;
    edit->setFocus();
    type(edit, typed);
    for (int i = 0; i < messages.size(); ++i)
        tests::dialogs().answer(Button::Ok);
    w.edtIe->setFocus();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(w.edtCpf->isEnabled(), cpfEnabled);
}

void TestFornecedores::excluir_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::newRow("livre: exclui")
        << QString() << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                                    QStringLiteral("Fornecedor excluído com sucesso!")}
        << 0;
    QTest::newRow("contas a pagar: recusa")
        << QStringLiteral("insert into contaspagar (codfornec) values (4)")
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "contas a pagar no código dele.")}
        << 1;
    QTest::newRow("produto: recusa")
        << QStringLiteral("update cadprod set codfornec = 4 where codprod = 1")
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "produtos no código dele.")}
        << 1;
    QTest::newRow("nota de entrada: recusa")
        << QStringLiteral("insert into nfentradas (codfornec, numnota, tipo) "
                          "values (4, 1520, 'AB')")
        << QStringList{QStringLiteral("Tem certeza de que quer excluir esse fornecedor?"),
                       QStringLiteral("Não posso excluir esse fornecedor pelo fato de existirem "
                                      "notas fiscais no código dele.")}
        << 1;
}

void TestFornecedores::excluir()
{
    QFETCH(QString, seed);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (4, 'PRATA SA')"));
    if (!tests::scalar(QStringLiteral("select count(*) from cadprod where codprod = 1")).toInt())
        tests::exec(QStringLiteral("insert into cadprod (codprod, descricao) values (1, 'ANEL')"));
    if (!seed.isEmpty())
        tests::exec(seed);
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    w.btnAlterar->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnExcluir->click();
    QCOMPARE(tests::dialogs().takeTexts(), messages);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadfornec")).toInt(), left);
}

void TestFornecedores::pesquisaEntregaCodigoEBuscaLiteral()
{
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(3, 'ALFA_1'), (5, 'ALFAX1'), (9, 'BETA')"));
    PickOpener opener;
    auto *dialog = new TfrmPesquisaFornecedores(&opener);
    QCOMPARE(dialog->query()->RecordCount(), 3);
    dialog->MaskEdit2->setText(QStringLiteral("ALFA_"));
    QCOMPARE(dialog->query()->RecordCount(), 1);
    QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    QCOMPARE(opener.log, (QStringList{QStringLiteral("fill TfrmPesquisaFornecedores 3"),
                                      QStringLiteral("after TfrmPesquisaFornecedores")}));
    delete dialog;
}

namespace {

// The grid's rows as the user reads them, one "a|b|c" text per row.
QStringList rowsOf(platform::DBGrid *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

QStringList captionsOf(platform::DBGrid *grid)
{
    QStringList captions;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    return captions;
}

} // namespace

void TestFornecedores::lancamentosDoFornecedor()
{
    // Today is 16/03/2026. Titles of an account that no longer exists, of
    // another supplier and of an employee are not the supplier's list.
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values "
                               "(1, 'COMPRA DE MERCADORIAS'), (2, 'FRETES')"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values "
                               "(4, 'ALFA JOIAS'), (5, 'BETA METAIS')"));
    tests::exec(QStringLiteral(
        "insert into contaspagar (codfornec, codfunc, codconta, dtlancamento, dtvencimento, "
        "dtpagamento, valor, historico) values "
        "(4, null, 1, '2026-03-01', '2026-03-20', null, 1234.5, 'NF 10 PARC 2'),"
        "(4, null, 2, '2026-02-20', '2026-03-10', null, 80, 'FRETE NF 10'),"
        "(4, null, 1, '2026-01-10', '2026-02-10', '2026-02-15', 500, 'NF 9'),"
        "(4, null, 1, '2026-02-01', '2026-03-01', '2026-02-27', 300, 'NF 8'),"
        "(4, null, 99, '2026-03-01', '2026-03-05', null, 10, 'CONTA APAGADA'),"
        "(5, null, 1, '2026-03-01', '2026-03-12', null, 60, 'BETA NF 1'),"
        "(null, 2, 1, '2026-03-01', '2026-03-05', null, 900, 'OLERITE')"));
    TfrmCadastroFornecedores w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(captionsOf(w.dbgAberto),
             (QStringList{QStringLiteral("Vencimento"), QStringLiteral("Lançamento"),
                          QStringLiteral("Atraso"), QStringLiteral("Valor"),
                          QStringLiteral("Descrição"), QStringLiteral("Histórico")}));
    QCOMPARE(captionsOf(w.dbgQuitado).at(1), QStringLiteral("Pagamento"));
    w.PageControl2->setCurrentWidget(w.tsQuitado);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(w.PageControl1->currentWidget(), w.tsDetalhes);
    QCOMPARE(w.PageControl2->currentWidget(), w.tsAberto);
    QCOMPARE(rowsOf(w.dbgAberto),
             (QStringList{QStringLiteral("10/03/2026|20/02/2026|6|80,00|FRETES|FRETE NF 10"),
                          QStringLiteral("20/03/2026|01/03/2026|-4|1.234,50|COMPRA DE "
                                         "MERCADORIAS|NF 10 PARC 2")}));
    QCOMPARE(rowsOf(w.dbgQuitado),
             (QStringList{QStringLiteral("10/02/2026|15/02/2026|5|500,00|COMPRA DE "
                                         "MERCADORIAS|NF 9"),
                          QStringLiteral("01/03/2026|27/02/2026|-2|300,00|COMPRA DE "
                                         "MERCADORIAS|NF 8")}));

    // The amounts stand on cream, the other columns on the grid's own colour.
    w.PageControl1->setCurrentWidget(w.tsLancamentos);
    const QImage shot = w.dbgAberto->viewport()->grab().toImage();
    const auto colourAt = [&](int column) {
        return shot.pixelColor(w.dbgAberto->visualRect(w.dbgAberto->model()->index(1, column))
                                   .topLeft() + QPoint(2, 2));
    };
    QCOMPARE(colourAt(3), QColor(0xFF, 0xFB, 0xF0));
    QVERIFY(colourAt(4) != QColor(0xFF, 0xFB, 0xF0));

    // Choosing the other supplier lists only its titles.
    w.PageControl1->setCurrentWidget(w.tsListagem);
    w.list()->Last();
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    QCOMPARE(rowsOf(w.dbgAberto),
             QStringList{QStringLiteral("12/03/2026|01/03/2026|4|60,00|COMPRA DE MERCADORIAS|BETA "
                                        "NF 1")});
    QCOMPARE(rowsOf(w.dbgQuitado), QStringList{});
}

TARVELO_TEST_MAIN(TestFornecedores)
#include "tst_fornecedores.moc"
