#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/radiogroup.h"
#include "services/scheduling/tfrmagendamento.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Today is 16/03/2026, 10:30.
void seed()
{
    tests::truncate({u"cadagenda"_s, u"cadcliente"_s, u"cadfunc"_s});
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadcliente (codcli, cliente, fantasia, endereco, bairro, cidade, uf, tel1, obs) "
                u"values (10, 'JOSE DAS COUVES', 'ZE', 'RUA A, 1', 'CENTRO', 'SOBRAL', 'CE', '8899', 'PREFERE MANHA'), "
                u"(11, 'MARIA PEREIRA', null, 'RUA B, 2', 'JUNCO', 'SOBRAL', 'CE', null, null)"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (3, 'CARLOS TECNICO'), (4, 'ANA TECNICA')"_s);
    tests::exec(u"insert into cadagenda (codagenda, codcli, CodFunc, dtagendamento, dtservico, hrservico, "
                u"servico, status) values "
                u"(1, 10, 3, '2026-03-10', '2026-03-16', '14:00', 'LIMPEZA DE JOIAS', 'A'), "
                u"(2, 11, 4, '2026-03-10', '2026-03-16', '09:00', 'AJUSTE DE ANEL', 'A'), "
                u"(3, 10, 3, '2026-03-10', '2026-03-15', '08:00', 'SOLDA DE CORRENTE', 'A'), "
                u"(4, 11, 3, '2026-03-10', '2026-03-20', '10:00', 'BANHO DE OURO', 'C')"_s);
}

QString appointment(qint64 codagenda)
{
    return tests::scalar(u"select concat_ws('|', codcli, ifnull(CodFunc, '-'), dtagendamento, dtservico, "
                         u"hrservico, servico, status, ifnull(dtrealizacao, '-'), ifnull(hrrealizacao, '-')) "
                         u"from cadagenda where codagenda = ?"_s,
                         {codagenda})
        .toString();
}

QStringList codes(const TfrmAgendamento &w)
{
    QStringList found;
    for (w.qryServicos->First(); !w.qryServicos->Eof(); w.qryServicos->Next())
        found << w.qryServicos->FieldByName(u"codagenda"_s).AsString();
    return found;
}

} // namespace

class tst_Agendamento : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void opensOnTodaysAppointments();
    void bookMoveAndClose();
    void sameSlotBookedTwiceIsRefused();
    void listFilters();
    void rowColours();
    void printedList();
};

void tst_Agendamento::init()
{
    TestCase::init();
    seed();
}

void tst_Agendamento::opensOnTodaysAppointments()
{
    TfrmAgendamento w;
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(w.lblDataLonga->text(), u"segunda-feira, 16 de março de 2026"_s);
    QCOMPARE(w.lblQuantidade->text(), u"temos:\n\n2 compromissos\nagendados"_s);
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s}));
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnAlterar"_s, u"btnSalvar"_s, u"btnCancelar"_s,
                                 u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 20));
    w.MonthCalendar1DblClick();
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    QCOMPARE(w.lblData->text(), u"20/03/2026"_s);
    QCOMPARE(codes(w), QStringList{u"4"_s});
}

void tst_Agendamento::bookMoveAndClose()
{
    TfrmAgendamento w;
    w.btnNovo->click();
    QCOMPARE(w.PageControl1->currentIndex(), 2);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    QCOMPARE(w.edtDtServico->text(), u"16/03/2026"_s);
    type(w.edtCodCli, u"10"_s);
    w.edtCodCliExit();
    QCOMPARE(w.lblCliente->text(), u"JOSE DAS COUVES"_s);
    QCOMPARE(w.memObs->toPlainText(), u"PREFERE MANHA"_s);
    type(w.edtCodFunc, u"4"_s);
    w.edtCodFuncExit();
    QCOMPARE(w.lblFuncionario->text(), u"ANA TECNICA"_s);
    w.edtServico->setPlainText(u"CONSERTO DE FECHO"_s);
    w.btnSalvar->click();
    const qint64 booked = tests::scalar(u"select max(codagenda) from cadagenda"_s).toLongLong();
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-16|10:30:00|CONSERTO DE FECHO|A|-|-"_s);
    QCOMPARE(codes(w), (QStringList{u"2"_s, QString::number(booked), u"1"_s}));

    // Moved to another day and hour.
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, booked));
    w.DBGrid1DblClick();
    QVERIFY(w.btnAlterar->isEnabled());
    w.btnAlterar->click();
    type(w.edtDtServico, u"18/03/2026"_s);
    w.edtDtServicoExit();
    type(w.edtHsServico, u"15:45"_s);
    w.btnSalvar->click();
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-18|15:45:00|CONSERTO DE FECHO|A|-|-"_s);

    // A past day is offered to be mended.
    QVERIFY(!w.btnAlterar->isEnabled());
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 18));
    w.MonthCalendar1Click();
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, booked));
    w.DBGrid1DblClick();
    w.btnAlterar->click();
    type(w.edtDtServico, u"10/03/2026"_s);
    tests::dialogs().answer(Button::Yes);
    w.edtDtServicoExit();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Você digitou uma data inferior à data atual. Deseja consertar agora?"_s});
    w.btnSalvar->click();
    QCOMPARE(appointment(booked), u"10|4|2026-03-16|2026-03-16|15:45:00|CONSERTO DE FECHO|A|-|-"_s);

    // Discarded, reopened, confirmed.
    w.MonthCalendar1->setSelectedDate(QDate(2026, 3, 16));
    w.MonthCalendar1Click();
    QVERIFY(w.qryServicos->Locate(u"codagenda"_s, 1));
    tests::dialogs().answer(Button::Yes);
    w.Descartar1->trigger();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes[0].text, u"Tem certeza de que quer descartar esse agendamento?"_s);
    QCOMPARE(boxes[0].title, u"Pergunta."_s);
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|D|2026-03-16|10:30:00"_s);
    w.DBGrid1MouseActivate();
    QCOMPARE(w.lblStatus->text(), u"Este agendamento foi descartado no dia 16/03/2026 às 10:30:00"_s);
    tests::dialogs().answer(Button::Yes);
    w.Reabrir1->trigger();
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s);
    tests::dialogs().answer(Button::No);
    w.Confirmar1->trigger();
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|A|-|-"_s);
    tests::dialogs().answer(Button::Yes);
    w.Confirmar1->trigger();
    QCOMPARE(appointment(1), u"10|3|2026-03-10|2026-03-16|14:00:00|LIMPEZA DE JOIAS|C|2026-03-16|10:30:00"_s);
    tests::dialogs().take();
}

// Two workstations book CARLOS for today at 14:00, where he already has an
// open appointment: refused, nothing written. Another hour, or nobody
// responsible, is booked.
void tst_Agendamento::sameSlotBookedTwiceIsRefused()
{
    TfrmAgendamento w;
    const auto book = [&](const QString &func, const QString &hour) {
        w.btnNovo->click();
        type(w.edtCodCli, u"11"_s);
        type(w.edtCodFunc, func);
        type(w.edtHsServico, hour);
        w.btnSalvar->click();
    };
    tests::dialogs().answer(Button::Ok);
    book(u"3"_s, u"14:00"_s);
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"Este responsável já tem um agendamento em aberto neste dia e horário. "
                         u"Escolha outro horário."_s});
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), 4);
    QVERIFY(w.btnSalvar->isEnabled()); // still entering, to mend the hour
    type(w.edtHsServico, u"15:00"_s);
    w.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), 5);
    book(u"0"_s, u"14:00"_s);
    QCOMPARE(tests::scalar(u"select count(*) from cadagenda"_s).toInt(), 6);
}

void tst_Agendamento::listFilters()
{
    TfrmAgendamento w;
    type(w.Edit1, u"MARIA"_s); // no filter chosen yet: the list stays
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"1"_s}));
    w.RadioGroup1->setItemIndex(0);
    w.RadioGroup1Click();
    QCOMPARE(w.lblFiltro->text(), u"Digite o nome do cliente que deseja:"_s);
    type(w.Edit1, u"MARIA"_s);
    QCOMPARE(codes(w), (QStringList{u"2"_s, u"4"_s})); // every date
    w.RadioGroup1->setItemIndex(1);
    type(w.Edit1, u"S"_s);
    QCOMPARE(codes(w), QStringList{u"3"_s});
    type(w.Edit1, QString());
    w.CheckBox1->click();
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(u"CARLOS TECNICO"_s));
    w.CheckBox1Click();
    QCOMPARE(codes(w), (QStringList{u"3"_s, u"1"_s, u"4"_s}));
    type(w.Edit1, u"%"_s);
    QCOMPARE(codes(w), QStringList{});
}

void tst_Agendamento::rowColours()
{
    tests::exec(u"update cadagenda set dtservico = '2026-03-16' where codagenda = 4"_s);
    tests::exec(u"update cadagenda set status = 'D' where codagenda = 1"_s);
    TfrmAgendamento w;
    w.RadioGroup1->setItemIndex(0);
    w.Edit1Change();
    const auto colours = [&](int row) -> QString {
        const QModelIndex cell = w.DBGrid1->model()->index(row, 0);
        return cell.data(Qt::BackgroundRole).value<QBrush>().color().name() + u'/' +
               QString::number(cell.data(Qt::FontRole).value<QFont>().strikeOut());
    };
    // 3 overdue (red), 2 open (green), 4 done (black, struck out), 1 dropped (blue).
    QCOMPARE(codes(w), (QStringList{u"3"_s, u"2"_s, u"4"_s, u"1"_s}));
    QCOMPARE(colours(0), u"#ff0000/0"_s);
    QCOMPARE(colours(1), u"#008000/0"_s);
    QCOMPARE(colours(2), u"#000000/1"_s);
    QCOMPARE(colours(3), u"#0000ff/0"_s);
}

void tst_Agendamento::printedList()
{
    tests::exec(u"update cadagenda set servico = concat(repeat('A', 169), repeat('B', 169), repeat('C', 62)) "
                u"where codagenda = 2"_s);
    TfrmAgendamento w;
    w.CheckBox1->click();
    w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findText(u"ANA TECNICA"_s));
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // The calendar's day and the responsible chosen head the page; a service
    // of 400 letters runs on three lines of 169, 169 and 62.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  23+3..72+7       8  Lista de Agendamentos\n"
        u"02  40+5..55+5      32  Data: 16/03/2026\n"
        u"03  33+4..62+5      64  Emitido em 16/03/2026 as 10:30:00 por MARIA\n"
        u"03  81+2..90        64  Pagina: 1 de 1\n"
        u"04  36+5..59+5      33  Responsavel: ANA TECNICA\n"
        u"05  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"06  1..34+3         65  Data Agendada: 16/03/2026 Hora Agendada: 09:00:00\n"
        u"06  45..59+4        65  Cliente: MARIA PEREIRA\n"
        u"07  1..12+6         64  Endereco: RUA B, 2\n"
        u"07  45..57+3        64  Cidade: SOBRAL - CE\n"
        u"08  1..21           33  Descricao do Servico:\n"
        u"08  45..48+2        64  Fones:\n"
        u"09  1..101+4       128  AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n"
        u"10  1..101+4       128  BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\n"
        u"11  1..37+2        128  CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC\n"
        u"12  1..96           32  ------------------------------------------------------------------------------------------------\n"
        u"14  1..34+3         65  Data Agendada: 16/03/2026 Hora Agendada: 14:00:00\n"
        u"14  45..60+8        65  Cliente: JOSE DAS COUVES\n"
        u"15  1..12+6         64  Endereco: RUA A, 1\n"
        u"15  45..57+3        64  Cidade: SOBRAL - CE\n"
        u"16  1..21           33  Descricao do Servico:\n"
        u"16  45..51          64  Fones:8899\n"
        u"17  1..9+6         128  LIMPEZA DE JOIAS\n"
        u"18  1..96           32  ------------------------------------------------------------------------------------------------\n"));
}

TARVELO_TEST_MAIN(tst_Agendamento)
#include "tst_agendamento.moc"
