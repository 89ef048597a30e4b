/*
 * Writes a report, for one date, of the cost, sale price and profit of each company's fuels, with
 * an optional second section on fuels whose recorded prices disagree. Form_Activate supplies a
 * default date; GeraRelatorio loads the fuels, then writes the rows as a text script through
 * RoteiroTexto. The record objects are shared by both sections and hold the result of their last
 * lookup, so their fields must be read before the next search on the same object.
 */
#include "fuel/EmissaoCalculoPrecoMedio.h"

#include "fuel/processamento_comum.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cBomba.h"
#include "records/cEntradaCombustivel.h"
#include "records/cEstoque.h"
#include "records/cMovimentoBomba.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::fuel {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

const QString kTelaPrecoMedio = QStringLiteral("EmissaoCalculoPrecoMedio");
// The rule and the frame below share these bar positions, and the column numbers and heading texts
// in GeraRelatorio are fitted to them; move them together.
const QString kReguaPrecoMedio = Regua(137, {16, 27, 38, 49, 60, 71, 82, 93, 104, 115, 126});
const QString kLinhaPrecoMedio = Moldura(137, {16, 27, 38, 49, 60, 71, 82, 93, 104, 115, 126});
constexpr int kLinhasPrecoMedio = 74;

QString preco(Currency v) { return Format(v, QStringLiteral("#,##0.0000")); }

// The profit per litre a fuel is priced with.
Currency lucroDesejado(const QString& codigo)
{
    // The codes are compared with their trailing blank, so a trimmed "A" would get no profit. Raw
    // values are ten-thousandths: 2000 is 0.20 and 500 is 0.05 per litre; any other code gets
    // zero.
    if (codigo == u"A " || codigo == u"G ") return Currency::fromRaw(2000);
    if (codigo == u"D ") return Currency::fromRaw(500);
    return {};
}

struct LinhaCombustivel {
    int empresa;
    QString nomeEmpresa;
    QString nome;
    QString codigo;
};

}  // namespace

EmissaoCalculoPrecoMedio::EmissaoCalculoPrecoMedio(QWidget* parent)
    : RelatorioDataEmissao(kTelaPrecoMedio,
                           QStringLiteral("Emissão de Cálculo de Preço Médio") + (UsuarioLmc() ? QStringLiteral(" - LMC") : QString()),
                           parent)
{
    DiaSelecionadoAoEntrar();
    chkVerificaPreco = new QCheckBox(QStringLiteral("&Diverg&encia de Preços"), frm_dados);
    chkVerificaPreco->setObjectName(QStringLiteral("chkVerificaPreco"));
    linha(QStringLiteral("Verifica"), chkVerificaPreco);
    eventos().activate([this] { Form_Activate(); });
    CentralizaForm(this);
}

void EmissaoCalculoPrecoMedio::Form_Activate()
{
    GravaAuditoria(1, kTelaPrecoMedio, kvt::shell::AuditoriaAbertura);
    // Runs at each activation, so a date already present is kept. The slashes are removed first
    // because an unfilled mask still holds them. The audit entry above is written either way.
    if (!msk_data->text().remove(u'/').trimmed().isEmpty()) return;
    msk_data->setText(DataTexto(gDataDef));
    cmd_visualizar->setFocus();
}




bool EmissaoCalculoPrecoMedio::GeraRelatorio(bool imprimir)
{
    std::vector<LinhaCombustivel> linhas;
    {
        // The company breaks below compare neighbouring rows, so the sort has to lead with the
        // company. The inner block ends the recordset's life once its rows are copied.
        const auto rs = gConexao->AbreRecordset(QStringLiteral(R"(SELECT e.Nome, e.Codigo, c.Nome, c.Codigo
  FROM Combustivel c JOIN Empresas e ON c.Empresa = e.Codigo
 ORDER BY e.Nome, c.Nome, e.Codigo, c.Codigo)"));
        for (int i = 0; i < rs.count(); ++i)
            linhas.push_back({rs.at(i, 1).toInt(), rs.at(i, 0).toString(), rs.at(i, 2).toString(), rs.at(i, 3).toString()});
    }
    if (linhas.empty()) return false;

    cBomba bomba;
    cEstoque estoque;
    cEntradaCombustivel entrada;
    cMovimentoBomba movimento;
    cMovimentoCupomFiscal cupom;
    // The user decides which entry and pump movement tables are read; both must be set before the
    // first lookup on those objects.
    const ConjuntoCombustivel conjunto = ConjuntoCombustivelDoUsuario();
    entrada.setTabela(conjunto.entradas);
    movimento.setTabela(conjunto.bombas);
    const QDate data = dataEmissao();
    const QString banner = kvt::shell::BannerRelatorio();

    auto cabecalho = [&](RoteiroTexto& r) {
        r.iniciaPagina();
        r.cabecalho(Regua(80));
        r.cabecalho(LinhaModelo(Moldura(80))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(68, QStringLiteral("Página, ") + Format(r.pagina(), QStringLiteral("000"))));
        r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DOS CÁLCULOS DE PREÇO MÉDIO                       CIDADE, __/__/____ |"))
                        .direita(66, gCidadeEmpresa)
                        .escreve(69, DataTexto(data), 10));
        // The title box is 80 columns wide and the table 137, so the narrow font is switched on
        // between them.
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.cabecalho(Regua(137));
    };
    auto blocoEmpresa = [&](RoteiroTexto& r, const QString& nome, bool divergencia) {
        LinhaModelo l(Moldura(137));
        l.escreve(1, QStringLiteral("| DADOS ABAIXO SE REFERE A EMPRESA.:")).escreve(38, nome, 40);
        if (divergencia) l.escreve(118, QStringLiteral("preco maior do dia"));
        r.imprime(l);
        // The divergence section has no column headings: its rows carry their own labels.
        if (divergencia) return;
        r.imprime(kReguaPrecoMedio);
        r.imprime(QStringLiteral("|COMBUSTIVEL   | DATA ULT.|  NUMERO  | QTD.  EM |   TOTAL  |   CUSTO  | PCO.VENDA|   LUCRO  |   LUCRO  |"
                                 " PCO.VENDA|   LUCRO  | PCO.VENDA|"));
        r.imprime(QStringLiteral("|              |  ENTRADA |  DA NOTA |  LITROS  | DA  NOTA | UNITARIO | UNITARIO |   BRUTO  | DESEJADO |"
                                 " DESEJADO |   MEDIO  |   MEDIO  |"));
        r.imprime(kReguaPrecoMedio);
    };
    auto quebra = [&](RoteiroTexto& r) {
        // Called before a fuel's row is written. Past the limit it closes the page with the banner
        // rule and repeats the page heading, but not the company's block heading.
        if (r.linhas() <= kLinhasPrecoMedio) return;
        r.imprime(LinhaModelo(kReguaPrecoMedio).escreve(5, banner));
        r.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho(r);
    };
    // `blocos` is the number of company blocks the section printed; the font goes back to 10cpi
    // for whatever follows.
    auto rodape = [&](RoteiroTexto& r, int blocos) {
        r.imprime(LinhaModelo(kReguaPrecoMedio).escreve(5, banner).escreve(55, Format(blocos, QStringLiteral("00"))));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral("  "));
    };
    // The sale price of the fuel's product in the company's stock; 0 when any lookup fails.
    auto precoProduto = [&](const LinhaCombustivel& f, int* produto) {
        *produto = 0;
        if (!bomba.LocalizarCombustivel(f.empresa, f.codigo)) return Currency{};
        *produto = bomba.CodigoProduto;
        // *produto is already set here, so it stays filled even when the stock has no such product
        // and the price is 0; the second section needs it for the coupon lookup.
        return estoque.LocalizarCodigo(f.empresa, bomba.CodigoProduto) ? estoque.PrecoVenda : Currency{};
    };

    // The lambda captures this method's locals by reference, so it may not be kept beyond this
    // call.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Medição de Combustíveis"), [&](RoteiroTexto& r) {
        r.abre();
        int fechados = 0;
        for (size_t i = 0; i < linhas.size(); ++i) {
            const LinhaCombustivel& f = linhas[i];
            if (i == 0) {
                cabecalho(r);
                blocoEmpresa(r, f.nomeEmpresa, false);
            } else if (f.empresa != linhas[i - 1].empresa) {
                // A change of company closes the block before it; the last block has no successor
                // and is closed and counted after the loop.
                r.imprime(kReguaPrecoMedio);
                ++fechados;
                blocoEmpresa(r, f.nomeEmpresa, false);
            }
            quebra(r);
            int produto = 0;
            const Currency venda = precoProduto(f, &produto);
            const Currency desejado = lucroDesejado(f.codigo);
            LinhaModelo l(kLinhaPrecoMedio);
            l.escreve(2, f.nome, 14).direita(103, Format(desejado, QStringLiteral("###,##0.00")));
            // Without an entry these three stay zero and are printed as such, while the entry,
            // cost, sale price and gross profit columns stay blank.
            Currency precoDesejado, lucroMedio, precoMedio;
            if (entrada.LocalizarDataCombustivel(f.empresa, data, f.codigo)) {
                const Currency custo = entrada.ValorLitro;
                const Currency bruto = venda - custo;
                precoDesejado = custo + desejado;
                // The desired profit is used when it is below the gross one, otherwise half the
                // gross. Cost 2.00 and desired 0.20: a sale at 2.50 gives 0.20 and a medium price
                // of 2.20; a sale at 2.10 gives 0.05 and 2.05. A sale below cost makes the profit
                // negative.
                lucroMedio = desejado < bruto ? desejado : bruto / Currency(2);
                precoMedio = custo + lucroMedio;
                l.escreve(17, Format(entrada.Data, QStringLiteral("dd/mm/yyyy")))
                    .escreve(28, entrada.NumeroNota, 10)
                    .direita(48, Format(entrada.Quantidade, QStringLiteral("##,###,##0")))
                    .direita(59, Format(entrada.ValorEntrada, QStringLiteral("###,##0.00")))
                    .direita(70, preco(custo))
                    .direita(81, preco(venda))
                    .direita(92, preco(bruto));
            }
            l.direita(114, preco(precoDesejado)).direita(125, preco(lucroMedio)).direita(136, preco(precoMedio));
            r.imprime(l);
        }
        r.imprime(kReguaPrecoMedio);
        rodape(r, ++fechados);

        if (!chkVerificaPreco->isChecked()) return true;
        r.diretiva(QStringLiteral("@@Printer.NewPage"));
        // Zero stands for no company yet, which also tells below whether anything was printed.
        int aberta = 0;   // the company open in this section
        fechados = 0;
        for (const LinhaCombustivel& f : linhas) {
            int produto = 0;
            const Currency precoEstoque = precoProduto(f, &produto);
            const Currency precoBico = bomba.LocalizarCombustivel(f.empresa, f.codigo) ? bomba.PrecoVenda : Currency{};
            const bool temMovimento = movimento.LocalizarDataCombustivel(f.empresa, data, f.codigo);
            const Currency precoMovimento = temMovimento ? movimento.PrecoVenda : Currency{};
            // Without a product code the coupons are not searched, and the coupon price counts as
            // zero.
            const bool temCupom = produto != 0 && cupom.LocalizarDataProduto(f.empresa, data, produto, 0);
            const Currency precoCupom = temCupom ? cupom.ValorUnitario : Currency{};
            // The pump's registered price is the reference for the other three. A record not found
            // counts as price zero, so a fuel without movement or coupon on file is listed too,
            // unless its pump price is zero.
            if (precoMovimento == precoBico && precoEstoque == precoBico && precoCupom == precoBico) continue;
            // The heading waits for the first divergence, so a section without one prints none.
            if (aberta == 0) {
                cabecalho(r);
            }
            if (f.empresa != aberta) {
                if (aberta != 0) {
                    r.imprime(kReguaPrecoMedio);
                    ++fechados;
                }
                blocoEmpresa(r, f.nomeEmpresa, true);
                aberta = f.empresa;
            }
            quebra(r);
            // The text is a template: the "99/99" at column 121 is overwritten only when a coupon
            // was found.
            LinhaModelo l(QStringLiteral("|              |          |     PRECOS DE VENDA | MOV.BOMBA|          | CAD.BOMBA|          "
                                         "|CAD.PRODUT|          |ECF: 99/99|          |"));
            l.escreve(2, f.nome, 14);
            if (temMovimento) l.escreve(17, Format(movimento.Data, QStringLiteral("dd/mm/yyyy")));
            l.direita(70, preco(precoMovimento)).direita(92, preco(precoBico)).direita(114, preco(precoEstoque));
            if (temCupom) l.escreve(121, Format(cupom.Data, QStringLiteral("dd/mm")));
            l.direita(136, preco(precoCupom));
            // The marks go at the left edge of the cell of the price that differs; the pump price,
            // being the reference, gets none.
            if (precoMovimento != precoBico) l.escreve(61, QStringLiteral("**"));
            if (precoEstoque != precoBico) l.escreve(105, QStringLiteral("**"));
            if (precoCupom != precoBico) l.escreve(127, QStringLiteral("**"));
            r.imprime(l);
        }
        // With no divergence there is no open block to close, so neither rule nor footer is
        // written.
        if (aberta != 0) {
            r.imprime(kReguaPrecoMedio);
            rodape(r, ++fechados);
        }
        return true;
    });
}

}  // namespace kvt::fuel
