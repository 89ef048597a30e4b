/*
 * Prints the products that the companies sell at more than one price, with one line per price. The
 * query groups the stock rows by product and price, and the printing loop walks the result one
 * product at a time, counting its prices before deciding whether to print them. The screen part
 * collects the issue date, the group and the two exclusivity boxes, which narrow the query.
 * ValidaCampos checks these fields, and GeraRelatorio reads them directly from the controls.
 */
#include "stock/EmissaoLivroPrecoDiferenciado.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/analise_saida.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaLivroPreco = QStringLiteral("EmissaoLivroPrecoDiferenciado");
const QString kReguaLivroPreco = Regua(137, {13, 60, 70, 88, 130});
const QString kLinhaLivroPreco = Moldura(137, {13, 60, 70, 88, 109, 130});

}  // namespace

EmissaoLivroPrecoDiferenciado::EmissaoLivroPrecoDiferenciado(QWidget* parent)
    : RelatorioComDatas(kTelaLivroPreco, QStringLiteral("Emissão do Livro de Preço Diferenciado"), false, parent)
{
    // Form_Activate writes the audit row of the opening itself.
    setAuditoriaAbertura(false);
    chkExclusivoPosto = new QCheckBox(QStringLiteral("Exclusivo do Posto"), frm_dados);
    chkExclusivoPosto->setObjectName(QStringLiteral("chkExclusivoPosto"));
    chkExclusivoLoja = new QCheckBox(QStringLiteral("Exclusivo da Loja"), frm_dados);
    chkExclusivoLoja->setObjectName(QStringLiteral("chkExclusivoLoja"));
    const int r = linha(QStringLiteral("I&mprimir Produto"), chkExclusivoPosto);
    grade()->addWidget(chkExclusivoLoja, r, 2);
    cbo_grupo = ListaGrupos(frm_dados);
    linha(QStringLiteral("&Grupo"), cbo_grupo);

    // One array gives both the tab order and the path of the Enter key, so a new field is added in
    // one place. The last entry is only a target and gets no key handler.
    QWidget* ordem[] = {msk_data, chkExclusivoPosto, chkExclusivoLoja, cbo_grupo, cmd_visualizar};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) {
        setTabOrder(ordem[i], ordem[i + 1]);
        // A pointer of its own for each turn, captured by value; the handler runs long after the
        // loop variable is gone.
        QWidget* proximo = ordem[i + 1];
        eventos().keyPress(ordem[i], [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    eventos().activate([this] { Form_Activate(); }).click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
}

void EmissaoLivroPrecoDiferenciado::Form_Activate()
{
    GravaAuditoria(1, kTelaLivroPreco, kvt::shell::AuditoriaAbertura);
    // The defaults are set only while the date is missing or invalid. Coming back to the screen
    // with a valid date keeps the user's choices, although the audit row above is written on each
    // activation.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    chkExclusivoPosto->setChecked(true);
    chkExclusivoLoja->setChecked(false);
    cbo_grupo->setCurrentIndex(0);
    cmd_imprimir->setFocus();
}

void EmissaoLivroPrecoDiferenciado::cmd_data_Click() { Calendario(msk_data, chkExclusivoPosto, nullptr, QString()); }

bool EmissaoLivroPrecoDiferenciado::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    // Either box alone or both together will do; only neither is refused.
    if (!chkExclusivoPosto->isChecked() && !chkExclusivoLoja->isChecked())
        return Recusa(chkExclusivoPosto, QStringLiteral("Selecione se é exclusivo posto e/ou exclusivo loja."));
    return true;
}

// The focus goes to the exit button whatever the two arguments say.
QWidget* EmissaoLivroPrecoDiferenciado::FocoDepois(bool, bool) { return cmd_sair; }

bool EmissaoLivroPrecoDiferenciado::GeraRelatorio(bool imprimir)
{
    // Every company is named, whatever its code.
    std::map<int, QString> empresas;
    {
        // Read whole, without a filter, because the price rows below bring only a company code.
        const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Empresas"));
        for (int i = 0; i < rs.count(); ++i) empresas[rs.at(i, 0).toInt()] = rs.at(i, 1).toString();
    }
    // Each product's prices over all companies, highest first, with how many companies sell at each
    // and the lowest of their codes.
    QString sql = QStringLiteral(R"(SELECT p.Codigo, p.Nome, p.Unidade, e.[Preco de Venda], COUNT(*) AS Quantidade, MIN(e.Empresa)
 FROM Produto p LEFT JOIN Estoque e ON e.[Codigo do Produto2] = p.Codigo
 WHERE COALESCE(p.Inativo, 0) = 0)");
    // The text so far ends inside the WHERE clause. The group condition and the exclusivity filter
    // must therefore be added before GROUP BY.
    kvt::db::Params p;
    // Group 0 leaves the list open to all groups.
    const int grupo = GrupoEscolhido(cbo_grupo);
    if (grupo != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    sql += FiltroExclusivo(chkExclusivoPosto->isChecked(), chkExclusivoLoja->isChecked());
    // Ordering by name and then code keeps the rows of one product next to each other, even when
    // two products share a name. The loop below depends on that to find where a product ends.
    sql += QStringLiteral(" GROUP BY p.Codigo, p.Nome, p.Unidade, e.[Preco de Venda]"
                          " ORDER BY p.Nome, p.Codigo, e.[Preco de Venda] DESC");
    const auto rs = gConexao->AbreRecordset(sql, p);
    if (rs.count() == 0) return false;

    // Lines per page before a break: fewer on the dot matrix printer.
    const int paginaLinhas = gImpressoraMatricial ? 60 : 95;
    const QString textoGrupo = cbo_grupo->currentText();
    auto cabecalho = [&](RoteiroTexto& r) {
        ImprimeCabecalhoLargo(r, true);
        r.cabecalho(LinhaModelo(Moldura(137))
                        .escreve(3, QStringLiteral("PREÇO DE VENDA DIFERENCIADO"))
                        .escreve(60, QStringLiteral("GRUPO.:"))
                        .escreve(68, textoGrupo, 30)
                        .direita(123, gCidadeEmpresa.trimmed())
                        .escreve(124, QStringLiteral(","))
                        .escreve(126, DataTexto(dataEmissao())));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(kReguaLivroPreco);
        r.cabecalho(QStringLiteral("|  CODIGO   |   DISCRIMINAÇÃO DOS PRODUTOS                 | UNIDADE |  PREÇO DE VENDA | EMPRESA"
                                   "                                 | QTD. |"));
    };
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Livro de Preço Diferenciado"), [&](RoteiroTexto& r) {
        int i = 0;
        while (i < rs.count()) {
            const int produto = rs.at(i, 0).toInt();
            int fim = i;
            // A product without a stock row has no price: its lone row counts none.
            int precos = 0;
            // Finds the end of the product's run and counts its prices. If companies 1 and 3 sell
            // at 5.99 and company 2 at 5.79, the run has two rows: 5.99 with quantity 2 and
            // company 1, then 5.79 with quantity 1 and company 2. Column 5, the lowest company
            // code, is null only when the join found no stock row.
            while (fim < rs.count() && rs.at(fim, 0).toInt() == produto) {
                if (!rs.at(fim, 5).isNull()) ++precos;
                ++fim;
            }
            // The heading is opened by the first product read, even one that prints no line, so
            // the closing lines at the end always have an open report.
            if (!r.aberto()) cabecalho(r);
            else if (r.linhas() >= paginaLinhas) {
                // The page is checked once per product, before its first line, so the prices of
                // one product are not split by this break. A long run may therefore pass the
                // limit.
                QuebraComBanner(r, kReguaLivroPreco, 17);
                cabecalho(r);
            }
            // With a single price, or none, all companies that stock the product agree and it is
            // left out.
            if (precos > 1) {
                r.imprime(kReguaLivroPreco);
                for (int k = i; k < fim; ++k) {
                    // A lookup with find adds nothing to the map; a code missing from Empresas
                    // just leaves the name blank.
                    const auto it = empresas.find(rs.at(k, 5).toInt());
                    r.fonte(QStringLiteral("Sans Serif 17cpi"));
                    r.imprime(LinhaModelo(kLinhaLivroPreco)
                                  .direita(9, Format(produto, QStringLiteral("#,000")))
                                  .escreve(17, rs.at(k, 1).toString(), 40)
                                  .escreve(64, rs.at(k, 2).toString(), 3)
                                  .direita(83, Format(rs.at(k, 3).toCurrency(), QStringLiteral("###,###,##0.00")))
                                  .escreve(90, it == empresas.end() ? QString() : it->second, 40)
                                  .direita(134, Format(rs.at(k, 4).toInt(), QStringLiteral("#0"))));
                }
            }
            // Continues at the next product's first row. The run always holds at least the row it
            // started on, so the loop moves forward each time.
            i = fim;
        }
        r.cabecalho(kvt::shell::ComBanner(kReguaLivroPreco, 17));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::stock
