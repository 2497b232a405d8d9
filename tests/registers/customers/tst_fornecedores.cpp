#include "tests/registers/fixtures.h"

#include <QApplication>

#include "registers/customers/tfrmcadastrofornecedores.h"
#include "registers/customers/tfrmpesquisafornecedores.h"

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
};

void TestFornecedores::init()
{
    tests::TestCase::init();
    tests::exec(QStringLiteral("alter table cadprod add column if not exists codfornec bigint"));
    tests::exec(QStringLiteral("create table if not exists contaspagar (coddebito int not null "
                               "auto_increment primary key, codfornec bigint)"));
    tests::exec(QStringLiteral("alter table contaspagar add column if not exists codfornec bigint"));
    tests::truncate({QStringLiteral("cadfornec"), QStringLiteral("contaspagar")});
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

TARVELO_TEST_MAIN(TestFornecedores)
#include "tst_fornecedores.moc"
