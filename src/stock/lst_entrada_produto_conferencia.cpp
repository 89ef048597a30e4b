#include "stock/lst_entrada_produto_conferencia.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

const QString kTelaConferencia = QStringLiteral("lst_entrada_produto_conferencia");
const QString kReguaConferencia = QStringLiteral(
    "+----------+----------+------+---------------------------------------+---+---------+-------------+-------------+---------------------+--+");
const QString kReguaFinalConferencia = QStringLiteral(
    "+------------------------------------------------------------------------+---------+-------------+-------------+------------------------+");

QString moldura(const QString& regua)
{
    QString t = regua;
    t.replace(u'-', u' ').replace(u'+', u'|');
    return t;
}

struct TotaisConferencia {
    Currency quantidade;
    Currency custo;
};

// The report: one detail line per entry, the company totals, the general total.
class RelatorioConferencia {
public:
    RelatorioConferencia(const QDate& emissao, const QDate& inicial, const QDate& final)
        : emissao_(emissao), inicial_(inicial), final_(final)
    {
    }

    bool emite(bool imprimir)
    {
        // One query: the lines of the active companies with their products.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT e.Empresa, e.[Data da Entrada], e.[Numero do Documento], e.[Codigo do Produto], p.Codigo, p.Nome,"
                           " p.Unidade, e.Quantidade, e.[Preco de Custo], e.Observacao"
                           " FROM (Entrada_Produto e INNER JOIN Empresas x ON x.Codigo = e.Empresa)"
                           " LEFT JOIN Produto p ON p.Codigo = e.[Codigo do Produto]"
                           " WHERE COALESCE(x.Inativo, 0) = 0 AND e.[Data da Digitacao] >= ? AND e.[Data da Digitacao] <= ?"
                           " AND e.[Tipo da Entrada] <> 3"
                           " ORDER BY e.Empresa, e.[Data da Digitacao], e.[Codigo do Produto], e.[Numero do Documento]"),
            {inicial_, final_});
        if (rs.count() == 0) return false;
        int empresa = -1;
        // Totals of every company code (the general total apart), however high the code.
        std::map<int, TotaisConferencia> totais;
        TotaisConferencia geral;
        for (int r = 0; r < rs.count(); ++r) {
            const int e = rs.at(r, 0).toInt();
            if (e != empresa) {
                if (empresa >= 0) totalEmpresa(empresa, totais[empresa]);
                empresa = e;
                totais[e];
            }
            if (rs.at(r, 4).isNull()) {
                kvt::ui::MsgBox(QStringLiteral("Produto inexistente!\n") + rs.at(r, 3).toString(), kvt::ui::vbInformation,
                                QStringLiteral("Erro de integridade!"));
                continue;
            }
            const Currency quantidade = rs.at(r, 7).toCurrency();
            const Currency custo = rs.at(r, 8).toCurrency();
            const Currency total = (custo * quantidade).round(2, kvt::Rounding::HalfAwayFromZero);
            if (!roteiro_.aberto() || roteiro_.linhas() >= 60) pagina();
            roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
            roteiro_.imprime(LinhaModelo(moldura(kReguaConferencia))
                                 .escreve(2, Format(rs.at(r, 1).toDate(), QStringLiteral("dd/mm/yyyy")))
                                 .escreve(13, rs.at(r, 2).toString(), 10)
                                 .direita(28, Format(rs.at(r, 4).toInt(), QStringLiteral("##000")))
                                 .escreve(31, rs.at(r, 5).toString(), 39)
                                 .escreve(71, rs.at(r, 6).toString(), 3)
                                 .direita(83, Format(quantidade, QStringLiteral("##,##0.00")))
                                 .direita(96, Format(custo, QStringLiteral("#####,##0.00")))
                                 .direita(110, Format(total, QStringLiteral("#####,##0.00")))
                                 .escreve(113, rs.at(r, 9).toString(), 21)
                                 .direita(136, Format(e, QStringLiteral("#0"))));
            totais[e].quantidade += quantidade;
            totais[e].custo += total;
            geral.quantidade += quantidade;
            geral.custo += total;
        }
        if (empresa >= 0) totalEmpresa(empresa, totais[empresa]);
        if (!roteiro_.aberto()) return false;
        negrito(LinhaModelo(QStringLiteral("|                                                *** Total Geral         |         |             |             |                        |"))
                    .direita(83, Format(geral.quantidade, QStringLiteral("##,##0.00")))
                    .direita(110, Format(geral.custo, QStringLiteral("#####,##0.00"))));
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaFinalConferencia, 5));
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral("  "));
        roteiro_.mostra(QStringLiteral("Relatório de Entrada de Produto p/ Conferência"), imprimir);
        return true;
    }

private:
    void pagina()
    {
        if (roteiro_.aberto()) {
            roteiro_.cabecalho(kvt::shell::ComBanner(kReguaConferencia, 34));
            roteiro_.quebraPagina();
        } else {
            roteiro_.iniciaPagina();
        }
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        const QString borda = QStringLiteral("+") + QString(78, u'-') + QStringLiteral("+");
        roteiro_.cabecalho(borda);
        roteiro_.negrito(true);
        const QString grupo = LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome do Grupo"), gArquivoIni);
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                               .escreve(3, grupo, 40)
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| ENTRADAS DE PRODUTOS (CONFERÊNCIA)                              , __/__/____ |"))
                               .direita(66, gCidadeEmpresa.trimmed())
                               .escreve(69, Format(emissao_, QStringLiteral("dd/mm/yyyy"))));
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| PERÍODO DA DIGITAÇÃO.: __/__/____ A __/__/____                               |"))
                               .escreve(26, Format(inicial_, QStringLiteral("dd/mm/yyyy")))
                               .escreve(39, Format(final_, QStringLiteral("dd/mm/yyyy"))));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.cabecalho(kReguaConferencia);
        roteiro_.cabecalho(QStringLiteral(
            "|  D A T A |DOCUMENTO |CODIGO|DISCRIMINACAO DOS PRODUTOS             |UN.|  QUANT. |VLR. UNITARIO| TOTAL CUSTO |OBSERVACAO           |EM|"));
        roteiro_.cabecalho(kReguaConferencia);
    }

    // A total line in bold over the text font.
    void negrito(const QString& linha)
    {
        roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.negrito(true);
        roteiro_.cabecalho(linha);
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
        roteiro_.diretiva(QStringLiteral("@@Printer.Print   "));
        roteiro_.negrito(false);
    }

    void totalEmpresa(int empresa, const TotaisConferencia& t)
    {
        if (!roteiro_.aberto()) return;
        negrito(LinhaModelo(QStringLiteral(
                    "|          |          |      |                   ** Total da Empresa |   |         |             |             |                     |  |"))
                    .direita(83, Format(t.quantidade, QStringLiteral("##,##0.00")))
                    .direita(110, Format(t.custo, QStringLiteral("#####,##0.00")))
                    .direita(136, Format(empresa, QStringLiteral("#0"))));
        roteiro_.cabecalho(kReguaConferencia);
    }

    QDate emissao_, inicial_, final_;
    kvt::shell::RoteiroTexto roteiro_;
};

}  // namespace

lst_entrada_produto_conferencia::lst_entrada_produto_conferencia(QWidget* parent)
    : RelatorioComDatas(kTelaConferencia, QStringLiteral("Emissão das Entradas de Produtos (Conferência)"), true, parent)
{
    setAuditoriaAbertura(false);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void lst_entrada_produto_conferencia::Form_Activate()
{
    GravaAuditoria(1, kTelaConferencia, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f}) c->setText(kvt::shell::DataTexto(gDataDef));
    cmd_imprimir->setFocus();
}

void lst_entrada_produto_conferencia::msk_data_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) msk_data_i->setFocus();
}
void lst_entrada_produto_conferencia::msk_data_i_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) msk_data_f->setFocus();
}
void lst_entrada_produto_conferencia::msk_data_f_KeyPress(int& k)
{
    if (kvt::shell::TeclaEnter(k)) cmd_visualizar->setFocus();
}

void lst_entrada_produto_conferencia::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void lst_entrada_produto_conferencia::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void lst_entrada_produto_conferencia::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

bool lst_entrada_produto_conferencia::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."), QStringLiteral("Dados Incompleto!"));
}

bool lst_entrada_produto_conferencia::Visualizar()
{
    Roda(false);
    return false;
}

bool lst_entrada_produto_conferencia::Imprimir()
{
    Roda(true);
    return false;
}

void lst_entrada_produto_conferencia::Roda(bool imprimir)
{
    if (!ValidaCampos() || !EscolheImpressora(this)) return;
    GravaAuditoria(1, kTelaConferencia, imprimir ? kvt::shell::AuditoriaImprimir : kvt::shell::AuditoriaVisualizar);
    RelatorioConferencia(dataEmissao(), dataInicial(), dataFinal()).emite(imprimir);
    cmd_sair->setFocus();
}

}  // namespace kvt::stock
