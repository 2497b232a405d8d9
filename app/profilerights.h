#pragma once

#include <QList>
#include <QString>

class QObject;
namespace platform {
class Query;
}

// The rights of a profile as the profile detail shows them: six pages of
// check boxes, each over one S/N column of cadperfil.
struct ProfileRight
{
    const char *column;
    const char *caption; // UTF-8
};

struct ProfileRightsPage
{
    const char *title; // UTF-8
    QList<ProfileRight> rights;
};

const QList<ProfileRightsPage> &profileRightsPages();

// The profiles table as both profile windows edit it: one row per profile,
// changed only after Editar.
platform::Query *newProfileQuery(QObject *owner);
