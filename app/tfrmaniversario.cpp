/*
 * Shows a birthday message with the employee's name in a small dialog that the OK button closes as
 * accepted. Each of the two lines is a pair of labels, a black one and a light grey copy a little
 * lower and to the right that acts as its shadow. The name stays blank until setEmployeeName() is
 * called, so call it before showing the window.
 */
#include "app/tfrmaniversario.h"


#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *line(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(QFont(QStringLiteral("Tahoma"), 20));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TfrmAniversario::TfrmAniversario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAniversario"));
    setWindowTitle(QString());
    // The controls must exist before they are placed and before the button is connected.
    createControls();
    layoutControls();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAniversario::createControls()
{
    // The shadows are created first so the black lines are drawn over them.
    Label1Sombra = line(Panel2, QStringLiteral("Label1Sombra"), Qt::lightGray);
    lblNomeSombra = line(Panel2, QStringLiteral("lblNomeSombra"), Qt::lightGray);
    Label1 = line(Panel2, QStringLiteral("Label1"), Qt::black);
    lblNome = line(Panel2, QStringLiteral("lblNome"), Qt::black);
    Label1->setText(QStringLiteral("Parabéns pelo seu aniversário!!!"));
    Label1Sombra->setText(Label1->text());
    btnOK = new QPushButton(QStringLiteral("OK"), Panel1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
}

void TfrmAniversario::layoutControls()
{
    setClientSize(560, 220);
    btnOK->setGeometry(470, 6, 80, 28);
    const QRect first(10, 30, 520, 40);
    const QRect second(10, 90, 520, 40);
    Label1->setGeometry(first);
    // Three pixels right and down: the first line sits at (10, 30) and its shadow at (13, 33),
    // with the same size.
    Label1Sombra->setGeometry(first.translated(3, 3));
    lblNome->setGeometry(second);
    lblNomeSombra->setGeometry(second.translated(3, 3));
}

void TfrmAniversario::setEmployeeName(const QString &name)
{
    // Both labels must carry the same text, or the shadow would show another name behind the black
    // one.
    lblNome->setText(name);
    lblNomeSombra->setText(name);
}
