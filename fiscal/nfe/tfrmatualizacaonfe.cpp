/*
 * Opens an invoice text file and shows chosen pieces of it. openFile reads the first three lines
 * into labels and keeps the third in m_line3; Button1Click then cuts fields out of that line with
 * separatedField and reads four lines further for the customer's name. Both steps share the open
 * file's read position, so a file must be opened before the fields are asked for.
 */
#include "fiscal/nfe/tfrmatualizacaonfe.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/windowregistry.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Walks the line once, counting separators and collecting characters while the count matches. For
// "E|ACME|12" and count 1, the separator at index 1 opens the field, the four letters are
// collected and the next separator ends it, giving "ACME". A line with fewer separators than
// `count` gives an empty string.
QString separatedField(const QString &line, int count)
{
    QString collected;
    int separators = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == u'|')
            ++separators;
        else if (separators == count)
            collected += line[i];
    }
    return collected;
}

namespace {

// Refused through the one reading, quoting what was typed.
int wholeNumber(const QLineEdit *edit)
{
    return int(typedWhole(edit));
}

} // namespace

TfrmAtualizacaoNFe::TfrmAtualizacaoNFe(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmAtualizacaoNFe"_s);
    setWindowTitle(u"Atualização de NF-e"_s);
    createControls();
    layOut();
    onClick(BitBtn1, &TfrmAtualizacaoNFe::BitBtn1Click);
    onClick(Button1, &TfrmAtualizacaoNFe::Button1Click);
    onClick(btnSair, &TfrmAtualizacaoNFe::btnSairClick);
}

void TfrmAtualizacaoNFe::createControls()
{
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    BitBtn1 = button("BitBtn1", u"BitBtn1"_s);
    Button1 = button("Button1", u"Button1"_s);
    Edit1 = lineEdit("Edit1", u"1"_s);
    Edit2 = lineEdit("Edit2", u"1"_s);
    decimalField(Edit1, platform::TypedNumber::count());
    decimalField(Edit2, platform::TypedNumber::count());
    lblArquivo = label("lblArquivo");
    Label1 = label("Label1", u"Label1"_s);
    Label2 = label("Label2", u"Label2"_s);
    Label3 = label("Label3", u"Label3"_s);
    Label4 = label("Label4", u"Label4"_s);
    Label5 = label("Label5", u"Label5"_s);
    Label6 = label("Label6", u"Label6"_s);
    Label7 = label("Label7", u"Label7"_s);
    lblCliente = label("lblCliente");
}

void TfrmAtualizacaoNFe::layOut()
{
    setClientSize(640, 360);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{BitBtn1, lblArquivo, Stretch{}},
         Label1,
         Label2,
         Label3,
         HBox{Button1, Edit1, Edit2, Stretch{}},
         HBox{Label4, Label5, Stretch{}},
         // Two customer titles; the name read goes beside the second.
         Form{{u"Serie:", Label6}, {u"NF...:", Label7}, {u"Cliente:"}, {u"Cliente:", lblCliente}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmAtualizacaoNFe::BitBtn1Click()
{
    const QString path = platform::OpenFileName(u"Arquivos texto (*.txt);;Todos os arquivos (*.*)"_s, this);
    if (!path.isEmpty())
        openFile(path);
}

void TfrmAtualizacaoNFe::openFile(const QString &path)
{
    // Opened through a local pointer first: when the open fails, the file read before, its
    // position and its labels stay as they were. On success the move below closes the earlier
    // file.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        platform::Warn(this, u"Não foi possível abrir o arquivo %1."_s.arg(path), platform::titles::Atencao);
        return;
    }
    m_file = std::move(file);
    lblArquivo->setText(u"Arquivo a ser processado: "_s + QDir::toNativeSeparators(path));
    Label1->setText(nextLine());
    Label2->setText(nextLine());
    m_line3 = nextLine();
    Label3->setText(m_line3);
}

// The issuer's files are in the Windows code page, as the program writes them.
QString TfrmAtualizacaoNFe::nextLine()
{
    if (!m_file || m_file->atEnd())
        return {};
    QByteArray line = m_file->readLine();
    // The LF goes first because it stands last: "AB\r\n" becomes "AB\r", then "AB". A last line
    // without an ending is kept whole.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return platform::fromWindows1252(line);
}

void TfrmAtualizacaoNFe::Button1Click()
{
    if (!m_file) {
        platform::Warn(this, u"Escolha primeiro o arquivo a ser processado."_s, platform::titles::Atencao);
        return;
    }
    const int length = wholeNumber(Edit1);
    const int start = wholeNumber(Edit2);
    Label4->setText(QString::number(m_line3.size()));
    Label5->setText(m_line3.mid(std::max(start - 1, 0), std::max(length, 0)));
    Label6->setText(separatedField(m_line3, 6));
    Label7->setText(separatedField(m_line3, 6) + separatedField(m_line3, 7));
    Label5->setText(QString::number(m_line3.count(u'|')));
    QString last;
    for (int i = 0; i < 4; ++i)
        last = nextLine();
    lblCliente->setText(separatedField(last, 1));
}

void TfrmAtualizacaoNFe::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmAtualizacaoNFe)
