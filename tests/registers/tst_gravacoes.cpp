#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "registers/products/tfrmcustos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using platform::Button;

// What a save does when the row changed under it, and when a field holds
// input its column refuses: it says so and writes nothing.
namespace {

constexpr auto kCustomer = "select concat_ws('|', cliente, fantasia, limcred, dtnascimento, "
                           "coalesce(length(obs), 0)) from cadcliente where codcli = 5";
constexpr auto kProduct =
    "select concat_ws('|', peso, und, codsecao) from cadprod where codprod = 7";

QString stored(const char *sql)
{
    return tests::scalar(QString::fromLatin1(sql)).toString();
}

// A customer window showing customer 5, being edited.
std::unique_ptr<TfrmCadastroClientes> editCustomer()
{
    auto w = std::make_unique<TfrmCadastroClientes>();
    w->show();
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w->DBGrid1, Qt::Key_Return);
    w->btnAlterar->click();
    return w;
}

// The product window showing product 7, being edited.
std::unique_ptr<TfrmCustos> editProduct()
{
    auto w = std::make_unique<TfrmCustos>();
    w->show();
    QApplication::setActiveWindow(w.get());
    w->edtRefConf->setText(QStringLiteral("AN0042"));
    w->BitBtn1->click();
    w->btnAlterar->click();
    return w;
}

} // namespace

class TestGravacoes : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clienteExcluidoPorOutroNaoGrava();
    void duasEstacoesNoMesmoCliente();
    void entradaRecusadaNaoMudaNada_data();
    void entradaRecusadaNaoMudaNada();
};

void TestGravacoes::initTestCase()
{
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentUserCode = QStringLiteral("1");
    CurrentProfileCode = QStringLiteral("1");
    CurrentMensagensFinanc = QStringLiteral("S");
}

void TestGravacoes::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("cadcliente"), QStringLiteral("cadprod"),
                     QStringLiteral("cadsecao"), QStringLiteral("LogPrecos"),
                     QStringLiteral("cadfornec")});
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, fantasia, limcred, "
                               "dtnascimento, codmunicipio) values (5, 'ANA', 'LOJA DA ANA', 100, "
                               "'1990-05-10', '3550308')"));
    tests::exec(
        QStringLiteral("update cadparametos set vldolar = 5, vlourocompra = 200, "
                       "mglucro = 150, mglucroBruto = 100, mglucroAcessorio = 100, "
                       "MarkupKit = 17.3, MarkupForYou = 50, MinLucroKIT = 10, fotos = null"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, abreviacao, camada, "
                               "vendaemouro, cormiudeza) values (1, 'ANEIS', 'AN', 2, 'S', 'M')"));
    tests::exec(
        QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (3, 'OURO SA')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, Referencia, descricao, codsecao, "
                               "codfornec, peso, und, ean13) values (7, 'AN0042', 'ANEL', 1, 3, "
                               "2.5, 'UN', '7890000000000')"));
}

void TestGravacoes::cleanup()
{
    tests::TestCase::cleanup();
}

void TestGravacoes::clienteExcluidoPorOutroNaoGrava()
{
    auto w = editCustomer();
    type(w->edtCliente, QStringLiteral("ana maria"));
    tests::exec(QStringLiteral("delete from cadcliente where codcli = 5"));
    tests::dialogs().answer(Button::Ok);
    w->btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O registro foi excluído por outro usuário; nada foi "
                                        "gravado.")});
    // Nothing is left to save the typing to: the window is back to its list.
    QCOMPARE(w->mode(), RegisterWindow::Mode::Browsing);
    QCOMPARE(tests::scalar(QStringLiteral("select count(*) from cadcliente")).toInt(), 0);
    QVERIFY(!w->table()->Locate(QStringLiteral("codcli"), 5));
}

// Two windows stand for two workstations: a change of another column is kept
// alongside, a change of the same column is reported and never overwritten.
void TestGravacoes::duasEstacoesNoMesmoCliente()
{
    auto first = editCustomer();
    auto second = editCustomer();
    second->edtLimCred->setFocus();
    type(second->edtLimCred, QStringLiteral("300"));
    second->edtCliente->setFocus();
    second->btnSalvar->click();
    QCOMPARE(stored(kCustomer), QStringLiteral("ANA|LOJA DA ANA|300|1990-05-10|0"));

    QApplication::setActiveWindow(first.get());
    first->edtLimCred->setFocus();
    type(first->edtLimCred, QStringLiteral("500"));
    first->edtCliente->setFocus();
    tests::dialogs().answer(Button::Ok);
    first->btnSalvar->click();
    // Named, with the figure typed over; the window shows the row as it now
    // is under the typing.
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado. Onde foi "
                                        "digitado, outra estação também mudou: Limite de Crédito Concedido de "
                                        "100,00 para 300,00. A tela já mostra o registro como está agora, com o que "
                                        "foi digitado.")});
    QCOMPARE(first->mode(), RegisterWindow::Mode::Editing);
    QCOMPARE(stored(kCustomer), QStringLiteral("ANA|LOJA DA ANA|300|1990-05-10|0"));

    // Cancelled, the window shows the other's figure; a change of another
    // column then keeps it.
    first->btnCancelar->click();
    QCOMPARE(first->edtLimCred->text(), QStringLiteral("300,00"));
    QTest::keyClick(first->DBGrid1, Qt::Key_Return);
    first->btnAlterar->click();
    type(first->edtFantasia, QStringLiteral("ana modas"));
    first->btnSalvar->click();
    QVERIFY(!first->isEditing());
    QCOMPARE(stored(kCustomer), QStringLiteral("ANA|ANA MODAS|300|1990-05-10|0"));
}

void TestGravacoes::entradaRecusadaNaoMudaNada_data()
{
    QTest::addColumn<bool>("product");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // true: the field is left before Salvar (its box then), false: Salvar, or
    // F5 on the customer register, straight from the field.
    QTest::addColumn<bool>("leave");

    const QString invalid = QStringLiteral("'%1' não é um valor válido para este campo.");
    // A figure past its field's range is told under the field's caption.
    const QString range = QStringLiteral("'%1' está fora da faixa de valores do campo \"%2\".");
    const auto both = [&](const char *name, bool product, const char *field, const QString &typed,
                          const QString &message) {
        QTest::newRow(qPrintable(QStringLiteral("%1 ao sair").arg(QLatin1String(name))))
            << product << field << typed << message << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 ao salvar").arg(QLatin1String(name))))
            << product << field << typed << message << false;
    };
    // The keys take no second comma nor a letter in a figure: what they can
    // type and no field takes is a fraction of a cent, or a sign.
    both("limite com casas demais", false, "edtLimCred", QStringLiteral("12,345"),
         QStringLiteral("'12,345' não é um valor válido: informe o valor com até duas casas decimais."));
    both("nascimento inexistente", false, "edtDtNascimento", QStringLiteral("31022025"),
         invalid.arg(QStringLiteral("31/02/2025")));
    QTest::newRow("observação longa ao salvar")
        << false << "memo" << QString(70000, u'x')
        << QStringLiteral("O texto é longo demais para este campo: cabem até 65535 bytes e o "
                          "texto tem 70000 (um caractere acentuado ocupa mais de um).")
        << false;
    both("peso com sinal", true, "edtPeso", QStringLiteral("-5"),
         QStringLiteral("'-5' não é um valor válido: o valor não pode ser negativo."));
    both("peso enorme", true, "edtPeso", QStringLiteral("99999999999999999999"),
         range.arg(QStringLiteral("99999999999999999999"), QStringLiteral("Peso")));
    both("unidade longa", true, "cbUNVenda", QStringLiteral("QUILOGRAMAS"),
         QStringLiteral("O texto é longo demais para este campo: cabem até 5 caracteres e o "
                        "texto tem 11."));
    both("seção acima do inteiro", true, "edtSecao", QStringLiteral("99999999999"),
         range.arg(QStringLiteral("99999999999"), QStringLiteral("Seção")));
    both("código de 19 dígitos", true, "edtSecao", QStringLiteral("1234567890123456789"),
         range.arg(QStringLiteral("1234567890123456789"), QStringLiteral("Seção")));
}

void TestGravacoes::entradaRecusadaNaoMudaNada()
{
    QFETCH(bool, product);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, leave);

    std::unique_ptr<TfrmCadastroClientes> customer;
    std::unique_ptr<TfrmCustos> products;
    QWidget *window = nullptr;
    QWidget *next = nullptr;
    if (product) {
        products = editProduct();
        window = products.get();
        next = products->edtDescricao;
    } else {
        customer = editCustomer();
        window = customer.get();
        next = customer->edtCliente;
        if (field == u"memo")
            customer->PageControl1->setCurrentWidget(customer->TabSheet3);
    }
    const QString before = stored(product ? kProduct : kCustomer);
    // Given up at the end, so that closing the window is no exit from the field.
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("btnCancelar"));
    auto giveUp = qScopeGuard([cancel] { cancel->click(); });
    QWidget *control = child(window, qPrintable(field));
    QWidget *const named = control; // a combo's edit gives it the focus
    if (auto *combo = qobject_cast<QComboBox *>(control))
        control = combo->lineEdit();
    control->setFocus();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(typed);
    else
        type(static_cast<QLineEdit *>(control), typed);

    if (leave) {
        tests::dialogs().answer(Button::Ok);
        next->setFocus();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
        // What was typed stays in the field to be mended: Salvar refuses it again.
        QCOMPARE(QApplication::focusWidget(), named);
        tests::dialogs().answer(Button::Ok);
        window->findChild<QPushButton *>(QStringLiteral("btnSalvar"))->click();
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
        QCOMPARE(stored(product ? kProduct : kCustomer), before);
        return;
    }
    tests::dialogs().answer(Button::Ok);
    if (customer)
        QTest::keyClick(control, Qt::Key_F5);
    else
        products->btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), named);
    QCOMPARE(stored(product ? kProduct : kCustomer), before);
    if (customer)
        QCOMPARE(customer->mode(), RegisterWindow::Mode::Editing);
    else
        QCOMPARE(products->lblSituacao->text(), QStringLiteral("EDIÇÃO"));
}

TARVELO_TEST_MAIN(TestGravacoes)
#include "tst_gravacoes.moc"
