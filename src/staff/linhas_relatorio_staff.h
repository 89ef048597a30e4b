#pragma once
// The heading lines the 80-column staff reports share.

#include <QDate>
#include <QString>

namespace kvt::staff {

// "|", 66 blanks, "Página, " and the page as "000", " |"; the company's name over it from
// column 3, at most 40 characters.
QString LinhaPaginaEmpresa(const QString& empresa, int pagina);
// "| " and the title, blanks to column 66, ", ", the date over columns 69-78 and " |"; the city
// ending in column 66.
QString LinhaTituloCidade(const QString& titulo, const QString& cidade, const QDate& data);

}  // namespace kvt::staff
