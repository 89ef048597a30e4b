/*
 * Fills and reads the customer lists of the receivables screens, with some helpers for reading a
 * setting and laying out note columns. Each list entry shows the name and carries the code as item
 * data, which is what the choosing and reading functions rely on.
 */
#include "receivables/clientes_receber.h"

#include "platform/format.h"

#include "platform/db/conexao.h"
#include "shell/kvt_variaveis_globais.h"

#include "platform/ui.h"
#include "records/cCliente.h"

#include <QComboBox>
#include <QLineEdit>

namespace kvt::receivables {

void CarregaClientes(QComboBox* lista, bool comConvenio)
{
    lista->clear();
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE Inativo = 0") +
        (comConvenio ? QStringLiteral(" AND [Codigo do Convenio] > 1") : QString()) +
        QStringLiteral(" ORDER BY [Razao Social], Codigo"));
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString().trimmed(), rs.at(r, 0).toInt());
    // QComboBox selects the first entry added to an empty list, so the choice is undone here.
    lista->setCurrentIndex(-1);
}

bool EscolheCliente(QComboBox* lista, int codigo)
{
    // findData gives -1 for a code not in the list, which also clears an earlier choice.
    lista->setCurrentIndex(codigo > 0 ? lista->findData(codigo) : -1);
    return lista->currentIndex() >= 0;
}

// Empty or non-numeric text converts to 0 and returns silently, leaving focus and list alone. An
// inactive customer clears the list's choice; an unknown code leaves the earlier one standing.
void SaidaCodigoCliente(QLineEdit* campo, QComboBox* lista, QWidget* seguinte)
{
    const int codigo = campo->text().trimmed().toInt();
    if (codigo <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Cliente não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        campo->setFocus();
        return;
    }
    if (c.Inativo) {
        kvt::ui::MsgBox(QStringLiteral("O cliente ") + c.RazaoSocial.trimmed() + QStringLiteral(" está inativo."), kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        lista->setCurrentIndex(-1);
        campo->setFocus();
        return;
    }
    EscolheCliente(lista, codigo);
    seguinte->setFocus();
}

int ClienteEscolhido(const QComboBox* lista)
{
    return lista->currentIndex() >= 0 ? lista->currentData().toInt() : 0;
}

int ClienteConvenioTodasEmpresas()
{
    return LeIni(QStringLiteral("RECEBER"), QStringLiteral("ClienteConvenioTodasEmpresas"), gArquivoIni).trimmed().toInt();
}

kvt::shell::ColunaRelatorio ColunaValorNota(const char* titulo, const char* campo, bool totaliza, const char* mascara)
{
    return {.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .largura = 14,
            .tipo = kvt::shell::TipoColuna::Valor, .alinhamento = kvt::shell::Alinhamento::Direita,
            .formato = QString::fromLatin1(mascara), .totaliza = totaliza};
}

// Example: 123456789 with thousands dots is 123.456.789, 11 characters; in a column of 10 the
// plain nine digits are returned instead.
QString NumeroNaColuna(qint64 numero, const QString& formato, int largura)
{
    const QString texto = Format(numero, formato);
    return texto.size() <= largura ? texto : QString::number(numero);
}

}  // namespace kvt::receivables
