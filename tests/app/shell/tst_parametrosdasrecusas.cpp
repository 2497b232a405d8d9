// Every refusal that sends the user to the parameters names a field the
// parameters window has, bound to the parameter the refusing action reads: a
// manager told to fill "CONTA DE DESPESAS DE VIAGEM" in the parameters finds
// that field there and nothing else is needed. The program's texts are
// searched for every message that speaks of the parameters, so that one
// written later is found too: it names its parameter below, or says why it
// asks for none.
#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include "app/shell/tfrmparametros.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// A refusal, known by words of its text, and the parameters whose absence
// it refuses on.
struct Refusal
{
    QString words;
    QStringList columns;
};

// The more particular words first: a text is the first one whose words it holds.
const QList<Refusal> kRefusals = {
    {u"CONTA DE DESPESAS DE VALES DE VIAGEM"_s, {u"ContaDespesaValeViagem"_s}},
    {u"CONTA DE DESPESAS DE VIAGEM"_s, {u"ContaDespesaViagem"_s}},
    {u"conta gerencial dos vales"_s, {u"contavale"_s}},
    {u"conta gerencial cadastrada para os vales"_s, {u"contavale"_s}},
    {u"conta de comissão"_s, {u"contacomissao"_s}},
    {u"Descontos Concedidos"_s, {u"contadescontosconcedidos"_s}},
    {u"transferência de numerários"_s, {u"ContaTransfNumerario"_s}},
    {u"COMPRA DE MERCADORIAS"_s, {u"contcompramercadoria"_s}},
    {u"Moeda da Conta Corrente"_s, {u"MoedaContaCorrente"_s}},
    {u"Moeda do Dinheiro"_s, {u"moedadinheiro"_s}},
    {u"empresa como cliente"_s, {u"codcli_empresa"_s}},
    {u"empresa como fornecedor"_s, {u"codFornec_empresa"_s}},
    {u"CFOP da Nota Consolidada"_s, {u"CFOPNFConsolidada"_s}},
    {u"CFOP Venda a Negociar"_s, {u"CFOPNotaNegociarDentro"_s, u"CFOPNotaNegociarFora"_s}},
    {u"CFOP Venda Dentro"_s, {u"cfop_venda_dentro_estado"_s, u"cfop_venda_fora_estado"_s}},
    {u"CFOP Devolução"_s, {u"CFOPDevInterno"_s, u"CFOPDevExterno"_s}},
    {u"número da próxima nota"_s, {u"numnota"_s}},
    {u"layout de nota fiscal de venda"_s, {u"codLayoutVenda"_s}},
    {u"layout de nota fiscal de serviço"_s, {u"codLayoutServico"_s}},
    // It says which field without saying where: found by reading the
    // actions, not by the word.
    {u"banco da baixa de duplicata"_s, {u"BancoRecebimentoDuplicata"_s}},
    {u"banco de recebimento de cartão"_s, {u"bancorecebimentocartao"_s}},
    {u"CONTA DE TAXA ADMINISTRATIVA DE CARTÃO"_s, {u"contaadmcartao"_s}},
};

// Texts that speak of the parameters and ask for none, and why.
const QList<std::pair<QString, QString>> kAsksForNone = {
    // The consumer customer is refused an invoice when it is named, not
    // when it is missing.
    {u"Cliente cadastrado como consumidor"_s, u"recusa o cliente nomeado"_s},
    // An account the parameters name is kept from deletion.
    {u"está informada nos parâmetros do sistema"_s, u"protege uma conta nomeada"_s},
    // The parameters row itself, which every company starts with and the
    // window inserts when there is none.
    {u"Não há parâmetros cadastrados para numerar"_s, u"a linha dos parâmetros"_s},
    {u"parâmetros lidos sem a chave da linha"_s, u"declaração de um conjunto de dados"_s},
    // The words of every account an action takes from the parameters, the
    // field's name given by the action that asks.
    {u"informe uma conta cadastrada. Nada foi gravado."_s, u"a casa das contas dos parâmetros"_s},
    {u"informe uma moeda cadastrada. Nada foi gravado."_s, u"a casa das moedas dos parâmetros"_s},
};

// The refusal whose words the text holds, if any.
const Refusal *refusalIn(const QString &text)
{
    for (const Refusal &refusal : kRefusals) {
        if (text.contains(refusal.words, Qt::CaseInsensitive))
            return &refusal;
    }
    return nullptr;
}

// The words of a text that asks for no parameter, if it is one.
const QString *asksForNoneIn(const QString &text)
{
    for (const auto &none : kAsksForNone) {
        if (text.contains(none.first, Qt::CaseInsensitive))
            return &none.first;
    }
    return nullptr;
}

// A message: a sentence of a few words, not a caption or a name.
bool isMessage(const QString &text)
{
    static const QRegularExpression parameters(u"par[âa]metro"_s, QRegularExpression::CaseInsensitiveOption);
    return text.contains(parameters) && text.split(u' ', Qt::SkipEmptyParts).size() >= 5;
}

// The words of a text as a person reads them: no case, no accents, no
// punctuation, and none of the little words a caption may leave out
// ("CFOP Devolução Fora Estado" is named by "CFOP Devolução Fora do Estado").
QSet<QString> wordsOf(const QString &text)
{
    static const QSet<QString> little{u"a"_s,  u"o"_s,  u"as"_s,  u"os"_s,  u"de"_s, u"da"_s, u"do"_s,
                                      u"das"_s, u"dos"_s, u"e"_s, u"em"_s, u"no"_s, u"na"_s, u"nos"_s,
                                      u"nas"_s, u"para"_s};
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plain += c.isLetterOrNumber() ? c.toLower() : u' ';
    }
    QSet<QString> words;
    for (const QString &word : plain.split(u' ', Qt::SkipEmptyParts)) {
        if (!little.contains(word))
            words.insert(word);
    }
    return words;
}

// The caption a field of the window stands under: its row's label in the
// form that holds it (the field, or the row it shares with a name beside it).
QString captionOf(QWidget *field)
{
    for (QWidget *w = field; w; w = w->parentWidget()) {
        QWidget *holder = w->parentWidget();
        auto *form = holder ? qobject_cast<QFormLayout *>(holder->layout()) : nullptr;
        if (!form)
            continue;
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(w)))
            return label->text();
    }
    return {};
}

// The column's field on the window that a person can change, if any.
QWidget *fieldFor(TfrmParametros &window, const QString &column)
{
    for (auto *binder : window.findChildren<platform::FieldBinder *>()) {
        if (binder->query() != window.qryParametros || qobject_cast<platform::LabelBinder *>(binder) ||
            binder->fieldName().compare(column, Qt::CaseInsensitive) != 0)
            continue;
        auto *control = qobject_cast<QWidget *>(binder->parent());
        auto *edit = qobject_cast<QLineEdit *>(control);
        // On a page not shown now it is still there; one hidden for good is not.
        if (control && !control->isHidden() && !(edit && edit->isReadOnly()))
            return control;
    }
    return nullptr;
}

} // namespace

class TestParametrosDasRecusas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void everyRefusalNamesAFieldOfTheWindow();
};

void TestParametrosDasRecusas::everyRefusalNamesAFieldOfTheWindow()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    // The window's own captions and hints, and the platform's, are no refusals.
    QList<std::pair<QString, sourcescan::Literal>> messages;
    for (const sourcescan::Source &source :
         sourcescan::programSources(root, {u"platform/"_s, u"app/shell/tfrmparametros"_s},
                                     sourcescan::Joins::Added)) {
        for (const sourcescan::Literal &literal : source.literals) {
            if (isMessage(literal.text))
                messages.append({source.path, literal});
        }
    }
    QVERIFY(!messages.isEmpty());

    QStringList faults;
    QSet<QString> found;
    TfrmParametros window;
    const auto where = [](const QString &path, const sourcescan::Literal &literal) {
        return u"%1:%2 \"%3\""_s.arg(path).arg(literal.line).arg(literal.text.simplified());
    };
    for (const auto &message : std::as_const(messages)) {
        if (const QString *none = asksForNoneIn(message.second.text)) {
            found.insert(*none);
            continue;
        }
        const Refusal *refusal = refusalIn(message.second.text);
        if (!refusal) {
            faults << where(message.first, message.second) +
                          u": que parâmetro esta mensagem pede? Declare-o aqui."_s;
            continue;
        }
        found.insert(refusal->words);
    }
    // Those found by reading are looked for too, by their words.
    for (const sourcescan::Source &source :
         sourcescan::programSources(root, {u"platform/"_s}, sourcescan::Joins::Added)) {
        for (const sourcescan::Literal &literal : source.literals) {
            for (const Refusal &refusal : kRefusals) {
                if (literal.text.contains(refusal.words, Qt::CaseInsensitive) && !found.contains(refusal.words)) {
                    found.insert(refusal.words);
                    messages.append({source.path, literal});
                }
            }
        }
    }
    for (const Refusal &refusal : kRefusals) {
        if (!found.contains(refusal.words))
            faults << u"nenhuma mensagem do programa diz \"%1\": tire-a da lista"_s.arg(refusal.words);
    }
    for (const auto &none : kAsksForNone) {
        if (!found.contains(none.first))
            faults << u"nenhuma mensagem do programa diz \"%1\": tire-a da lista"_s.arg(none.first);
    }

    // Each refusal's parameters have a field the manager can change, under a
    // caption the refusal's words name.
    for (const auto &message : std::as_const(messages)) {
        const Refusal *refusal = refusalIn(message.second.text);
        if (!refusal)
            continue;
        for (const QString &column : refusal->columns) {
            QWidget *field = fieldFor(window, column);
            if (!field) {
                faults << where(message.first, message.second) + u": a janela de parâmetros não tem campo para "_s +
                              column;
                continue;
            }
            const QString caption = captionOf(field);
            if (caption.isEmpty() || !wordsOf(message.second.text).contains(wordsOf(caption)))
                faults << where(message.first, message.second) +
                              u": não nomeia o campo \"%1\" de %2"_s.arg(caption, column);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

TARVELO_TEST_MAIN(TestParametrosDasRecusas)
#include "tst_parametrosdasrecusas.moc"
