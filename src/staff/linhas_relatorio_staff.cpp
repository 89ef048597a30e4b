/*
 * Builds two 80-column heading lines by laying values over a template, with columns counted from
 * 1.
 */
#include "staff/linhas_relatorio_staff.h"

#include "platform/format.h"
#include "shell/kvt_relatorio_texto.h"

namespace kvt::staff {

using kvt::shell::LinhaModelo;

QString LinhaPaginaEmpresa(const QString& empresa, int pagina)
{
    return LinhaModelo(QStringLiteral("|") + QString(66, u' ') + QStringLiteral("Página, ") +
                       Format(pagina, QStringLiteral("000")) + QStringLiteral(" |"))
        .escreve(3, empresa, 40);
}

QString LinhaTituloCidade(const QString& titulo, const QString& cidade, const QDate& data)
{
    // A longer title is cut at 66 so the date stays in its columns; the city goes over the title's
    // end.
    return LinhaModelo((QStringLiteral("| ") + titulo).leftJustified(66, u' ', true) + QStringLiteral(", __/__/____ |"))
        .direita(66, cidade.trimmed())
        .escreve(69, data.toString(QStringLiteral("dd/MM/yyyy")), 10);
}

}  // namespace kvt::staff
