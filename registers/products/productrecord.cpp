#include "registers/products/productrecord.h"

#include "app/references.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "registers/products/productrules.h"

#include <QDir>
#include <QFile>

namespace productrecord {

void warn(const QString &message, QWidget *parent)
{
    platform::MessageBox(message, QStringLiteral("Atenção"), platform::Icon::Warning,
                         platform::Button::Ok, platform::Button::None, parent);
}

void inform(const QString &message, QWidget *parent)
{
    platform::MessageBox(message, QStringLiteral("Atenção"), platform::Icon::Information,
                         platform::Button::Ok, platform::Button::None, parent);
}

bool ask(const QString &message, QWidget *parent)
{
    return platform::MessageBox(message, QStringLiteral("Atenção"), platform::Icon::Question,
                                platform::Button::Yes | platform::Button::No,
                                platform::Button::None, parent)
           == platform::Button::Yes;
}

QString deletionRefusal(const QVariant &code, QWidget *parent)
{
    return firstReferenceTo(
        code,
        {{QStringLiteral("pedidoitens"), QStringLiteral("codprod"),
          QStringLiteral("Não será possível excluir este produto por conta de ele estar "
                         "presente em algum pedido.")},
         {QStringLiteral("nfsaidasitens"), QStringLiteral("codprod"),
          QStringLiteral("Não será possível excluir este produto por conta de ele estar "
                         "presente em alguma nota fiscal de saída.")},
         {QStringLiteral("nfentradasitens"), QStringLiteral("codprod"),
          QStringLiteral("Não será possível excluir este produto por conta de ele estar "
                         "presente em alguma nota fiscal de entrada.")}},
        parent);
}

QString choosePicture(QWidget *parent)
{
    return platform::OpenFileName(QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png)"), parent);
}

std::optional<QString> copyPhoto(QWidget *parent, const QString &reference,
                                 const QString &folder,
                                 const std::function<QString(QWidget *)> &choose)
{
    const auto name = productrules::photoFileName(reference);
    if (!name) {
        warn(QStringLiteral("A referência do produto não serve de nome para a foto."), parent);
        return std::nullopt;
    }
    const QString chosen = choose ? choose(parent) : QString();
    if (chosen.isEmpty())
        return QString();
    const QString target = QDir(platform::windowsPath(folder)).filePath(*name);
    if (QFile::exists(target)) {
        warn(QStringLiteral("Esta imagem de ficha já existe no programa."), parent);
        return std::nullopt;
    }
    if (!QFile::copy(chosen, target))
        platform::MessageBox(QStringLiteral("Esta foto já existe."), QStringLiteral("Atenção!"),
                             platform::Icon::Error, platform::Button::Ok, platform::Button::None,
                             parent);
    return *name;
}

} // namespace productrecord
