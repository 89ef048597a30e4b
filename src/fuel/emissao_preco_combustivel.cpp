/*
 * Builds a table of fuel cost prices, one framed block per company with six price columns.
 * Form_Activate supplies a default date; GeraRelatorio then collects its data before it writes a
 * line: empresasDoRelatorio gives the companies and their labels, and one query fills in their
 * prices by company code. The writing is handed to EmiteRoteiro as a callback, which opens a page
 * through the heading closure when none is open. The bars of the rule and of the frame and the end
 * columns in kColunasPreco describe one layout, so they must change together.
 */
#include "fuel/emissao_preco_combustivel.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <vector>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

const QString kTelaPrecoCombustivel = QStringLiteral("emissao_preco_combustivel");
const QString kSecaoPreco = QStringLiteral("PRECO DE COMBUSTIVEL");
// The rule and the frame share the same bars, and a price ends one column before the next one: 24
// before the bar at 25, 79 before the edge at 80.
const QString kReguaPreco = Regua(80, {14, 25, 36, 47, 58, 69});
const QString kLinhaPreco = Moldura(80, {14, 25, 36, 47, 58, 69});
// The six fuel columns, in print order, and the column each price ends in.
const struct {
    const char* codigo;
    int coluna;
} kColunasPreco[] = {{"A", 24}, {"AA", 35}, {"D", 46}, {"DA", 57}, {"G", 68}, {"GA", 79}};

// precos follows the index of kColunasPreco, not a fuel code. A price left at zero means nothing
// to print.
struct EmpresaPreco {
    int codigo = 0;
    QString rotulo;
    Currency precos[6];
};

// The stations the report prints: the codes of the setting (every one from 1 to 9 when unset)
// that the company register holds, in code order.
std::vector<EmpresaPreco> empresasDoRelatorio()
{
    // Blanks and empty parts are dropped, so "1, 3,,7" selects 1, 3 and 7.
    const QString lista = LeIni(kSecaoPreco, QStringLiteral("Empresas"), gArquivoIni).trimmed();
    QSet<int> escolhidas;
    for (const QString& c : lista.split(u',', Qt::SkipEmptyParts)) escolhidas.insert(c.trimmed().toInt());
    std::vector<EmpresaPreco> empresas;
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Empresas ORDER BY Codigo"));
    for (int i = 0; i < rs.count(); ++i) {
        const int codigo = rs.at(i, 0).toInt();
        // Stopping here instead of skipping relies on the query's order by Codigo.
        if (codigo > 9) break;
        if (!lista.isEmpty() && !escolhidas.contains(codigo)) continue;
        QString rotulo = LeIni(kSecaoPreco, QStringLiteral("Rotulo %1").arg(codigo), gArquivoIni);
        if (rotulo.isEmpty()) rotulo = rs.at(i, 1).toString();
        // The cut also applies to a label from the settings: ten characters from column 3 end in
        // 12, clear of the bar at 14.
        empresas.push_back({codigo, rotulo.left(10), {}});
    }
    return empresas;
}

}  // namespace

emissao_preco_combustivel::emissao_preco_combustivel(QWidget* parent)
    : RelatorioDataEmissao(kTelaPrecoCombustivel, QStringLiteral("Emissão dos Preços de Combustíveis"), parent)
{
    eventos().activate([this] { Form_Activate(); });
    CentralizaForm(this);
}

void emissao_preco_combustivel::Form_Activate()
{
    GravaAuditoria(1, kTelaPrecoCombustivel, kvt::shell::AuditoriaAbertura);
    // A valid date is kept, so returning to the form does not undo what was typed.
    if (!dataEmissao().isValid()) msk_data->setText(DataTexto(kvt::clock::today()));
}




bool emissao_preco_combustivel::GeraRelatorio(bool imprimir)
{
    if (gConexao->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Combustivel")).toInt() == 0) return false;
    std::vector<EmpresaPreco> empresas = empresasDoRelatorio();
    // Each company's fuels with the cost of the first nozzle of each (none: 0), in one query.
    {
        // The map points into empresas, so the vector must not grow or be sorted while the map is
        // in use.
        QMap<int, EmpresaPreco*> porCodigo;
        for (EmpresaPreco& e : empresas) porCodigo.insert(e.codigo, &e);
        const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT c.Empresa, c.Codigo,
       (SELECT b.[Preco de Custo] FROM Bomba b WHERE b.Empresa = c.Empresa AND b.[Tipo de Combustivel] = c.Codigo
         ORDER BY b.Codigo LIMIT 1)
  FROM Combustivel c WHERE c.Empresa >= 1 AND c.Empresa <= 9)"));
        for (int i = 0; i < rs.count(); ++i) {
            // Fuels of a company that is not printed find no entry and are passed over.
            EmpresaPreco* e = porCodigo.value(rs.at(i, 0).toInt());
            if (!e) continue;
            // The match is exact once the spaces are gone: "A " fills the column of A, never that
            // of AA, and an unknown code fills none.
            const QString codigo = rs.at(i, 1).toString().remove(u' ');
            for (int k = 0; k < 6; ++k)
                if (codigo == QLatin1String(kColunasPreco[k].codigo)) e->precos[k] = rs.at(i, 2).toCurrency();
        }
    }
    QString cidade = LeIni(kSecaoPreco, QStringLiteral("Cidade"), gArquivoIni);
    if (cidade.isEmpty()) cidade = gCidadeEmpresa;
    const QString grupo = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni);
    const QString data = DataTexto(dataEmissao());
    int naPagina = 0;
    auto cabecalho = [&](RoteiroTexto& r) {
        r.iniciaPagina();
        naPagina = 0;
        r.cabecalho(Regua(80));
        r.negrito(true);
        // The template is 9 + 58 + 8 + 3 + 2 = 80 columns wide with a three-digit page number,
        // which is read after iniciaPagina.
        r.cabecalho(LinhaModelo(QStringLiteral("| GRUPO X") + QString(58, u' ') + QStringLiteral("Página, ") +
                                Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"))
                        .escreve(3, grupo, 40));
        r.negrito(false);
        // The city ends just before the comma, so the heading keeps its 80 columns.
        r.cabecalho(LinhaModelo(Moldura(80))
                        .escreve(3, QStringLiteral("PREÇO DE CUSTO DOS COMBUSTÍVEIS"))
                        .direita(66, cidade.trimmed())
                        .escreve(67, QStringLiteral(", ") + data));
        r.cabecalho(kReguaPreco);
        r.cabecalho(QStringLiteral("| EMPRESA    | ÁLCOOL   | ÁLCOOL + | DIESEL   | DIESEL + | GASOLINA | GASOLINA+|"));
    };
    const QString fecho = kvt::shell::ComBanner(kReguaPreco, 4);
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Preço de Combustível"), [&](RoteiroTexto& r) {
        r.abre();
        for (const EmpresaPreco& e : empresas) {
            if (r.pagina() == 0) {
                cabecalho(r);
            } else if (naPagina > 54) {
                r.cabecalho(fecho);
                r.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho(r);
            }
            // The values go into a copy of the frame, printed between two empty ones. A cell has
            // ten columns, just enough for 9,999.9999.
            LinhaModelo linha(kLinhaPreco);
            linha.escreve(3, e.rotulo, 10);
            for (int k = 0; k < 6; ++k)
                if (e.precos[k] > Currency{}) linha.direita(kColunasPreco[k].coluna, Format(e.precos[k], QStringLiteral("#,##0.0000")));
            r.imprime(kReguaPreco);
            r.imprime(kLinhaPreco);
            r.imprime(linha);
            r.imprime(kLinhaPreco);
            ++naPagina;
        }
        // With no company to list, the loop opens no page; the heading is written here so that the
        // closing rule has a table to close.
        if (r.pagina() == 0) cabecalho(r);
        r.cabecalho(fecho);
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::fuel
