/*
 * Builds the stock-processing screen, normal or fiscal, and turns its ticks into a sequence of
 * steps for the engine. Processa validates the fields, gathers company, period, group, product and
 * direction into one PedidoEstoque, then walks a fixed table of steps, asking and running them one
 * at a time through ProcessaPassoEstoque. The fiscal form lacks four of the boxes, whose pointers
 * stay null, so code that reads them has to test the form or the pointer first. The request's list
 * of steps grows as questions are accepted, and later steps read it to know what was already
 * counted.
 */
#include "stock/processamento_estoque.h"

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"
#include "stock/processamento_estoque_motor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <exception>

namespace kvt::stock {

using kvt::shell::DataTexto;

namespace {

// The widget passed as parent owns the box, so the pointer returned is not to be deleted by the
// caller.
QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, bool marcada)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

}  // namespace

processamento_estoque::processamento_estoque(bool fiscal, QWidget* parent)
    : TelaProcessamento(fiscal ? QStringLiteral("processamento_estoque_fiscal") : QStringLiteral("processamento_estoque"),
                        fiscal ? QStringLiteral("Processamento de Estoque Fiscal") : QStringLiteral("Processamento de Estoque"),
                        parent),
      fiscal_(fiscal)
{
    QWidget* f = frmDados;
    chk_zera_estoque = caixa(f, "chk_zera_estoque", QStringLiteral("&Zera o Estoque Atual"), false);
    chkSomaEntradaInventario = caixa(
        f, "chkSomaEntradaInventario",
        QStringLiteral("&Soma as &Entradas (Inventário do Estoque Inicial do Dia) no Estoque Atual"), true);
    chkMoveInventarioContabil =
        caixa(f, "chkMoveInventarioContabil", QStringLiteral("&Move Inventário Contábil para o Estoque Atual"), false);
    chk_calcula_entrada = caixa(f, "chk_calcula_entrada", QStringLiteral("&Calcula as Entradas do Período"), true);
    chk_calcula_saida = caixa(f, "chk_calcula_saida", QStringLiteral("Ca&lcula as Saidas do Período"), true);
    std::vector<QCheckBox*> caixas{chk_zera_estoque, chkSomaEntradaInventario, chkMoveInventarioContabil, chk_calcula_entrada,
                                   chk_calcula_saida};
    // The fiscal form skips this block, leaving these four pointers at the nullptr of their
    // declarations; the exits counted there are fixed to coupons and NFe in Processa.
    if (!fiscal) {
        chkVendaInterna = caixa(f, "chkVendaInterna", QStringLiteral("Movimentação Interna"), true);
        chkVendaCupom = caixa(f, "chkVendaCupom", QStringLiteral("Movimentação de Cupom Fiscal / NFe"), false);
        chkVendaConveniencia = caixa(f, "chkVendaConveniencia", QStringLiteral("Movimentação de Venda de Conveniencia"), false);
        chkTransferenciaSubEstoque =
            caixa(f, "chkTransferenciaSubEstoque", QStringLiteral("Calcula &Transferência entre Sub-Estoque"), false);
        caixas.insert(caixas.end(), {chkVendaInterna, chkVendaCupom, chkVendaConveniencia, chkTransferenciaSubEstoque});
    }
    chkCalculoInverso = caixa(f, "chkCalculoInverso", QStringLiteral("Cálculo Inverso"), false);
    caixas.push_back(chkCalculoInverso);
    // The vector's order is the order on screen, so Cálculo Inverso, pushed last, ends below the
    // optional boxes.
    for (QCheckBox* c : caixas) grade()->addWidget(c, grade()->rowCount(), 0, 1, 2, Qt::AlignLeft);
    cboGrupo = ListaTodosGrupos(f, "cboGrupo");
    cboProduto = ListaTodosProdutos(f, "cboProduto");
    linha(QStringLiteral("&Grupo"), cboGrupo);
    linha(QStringLiteral("P&roduto"), cboProduto);
    msk_data_inicial = campoData("msk_data_inicial");
    msk_data_final = campoData("msk_data_final");
    msk_data_inicial->setText(DataTexto(gDataDef));
    msk_data_final->setText(DataTexto(gDataDef));
    linha(QStringLiteral("&Data inicial"), msk_data_inicial);
    linha(QStringLiteral("D&ata final"), msk_data_final);

    QWidget* const ordem[] = {chk_zera_estoque, chkSomaEntradaInventario, chkMoveInventarioContabil, chk_calcula_entrada,
                              chk_calcula_saida, msk_data_inicial, msk_data_final, cmd_ok};
    EnterEncadeado(eventos(), ordem);
    QWidget* const listas[] = {cboGrupo, cboProduto, cmd_ok};
    EnterEncadeado(eventos(), listas);
    CentralizaForm(this);
}

bool processamento_estoque::ValidaCampos()
{
    using kvt::shell::RecusaCampo;
    const QString titulo = QStringLiteral("Atenção!");
    if (!ValidaPeriodo(msk_data_inicial, msk_data_final)) return false;
    // The kinds of sale and Cálculo Inverso do not count as a choice: they only qualify the steps
    // listed here.
    bool algum = chk_zera_estoque->isChecked() || chkSomaEntradaInventario->isChecked() || chkMoveInventarioContabil->isChecked() ||
                 chk_calcula_entrada->isChecked() || chk_calcula_saida->isChecked();
    // This box does not exist on the fiscal form, hence the test before its use.
    if (chkTransferenciaSubEstoque) algum = algum || chkTransferenciaSubEstoque->isChecked();
    if (!algum) return RecusaCampo(QStringLiteral("Deve ser selecionada pelo menos uma das opções acima."), chk_zera_estoque, titulo);
    if (cboGrupo->currentIndex() < 0) return RecusaCampo(QStringLiteral("Selecione o grupo."), cboGrupo, titulo);
    if (cboProduto->currentIndex() < 0) return RecusaCampo(QStringLiteral("Selecione o produto."), cboProduto, titulo);
    return true;
}

bool processamento_estoque::Processa()
{
    if (!ValidaCampos()) return false;
    // Zero as group or product means no filter to the engine, which adds a condition only for
    // values above zero.
    PedidoEstoque p{.tela = nomeTela(),
                    .fiscal = fiscal_,
                    .empresa = gEmpresa,
                    .nomeEmpresa = gNomeEmpresa,
                    .inicial = kvt::shell::DataDoCampo(msk_data_inicial),
                    .final = kvt::shell::DataDoCampo(msk_data_final),
                    .grupo = cboGrupo->currentData().toInt(),
                    .produto = cboProduto->currentData().toInt(),
                    .inverso = chkCalculoInverso->isChecked(),
                    .passos = {}};
    const bool saidas = chk_calcula_saida->isChecked();
    // The table's order is the order of execution. Zeroing comes first, or it would wipe what the
    // other steps add; the internal sales come before coupons and shop sales, because those two
    // look for them among the accepted steps. Short-circuiting on fiscal_ or on the null pointer
    // keeps the missing boxes from being read, and on the fiscal form the exits box alone brings
    // in both coupons and NFe.
    const std::pair<bool, PassoEstoque> marcados[] = {
        {chk_zera_estoque->isChecked(), PassoEstoque::ZeraEstoque},
        {chkSomaEntradaInventario->isChecked(), PassoEstoque::SomaEntradasInventario},
        {chkMoveInventarioContabil->isChecked(), PassoEstoque::MoveInventarioContabil},
        {chk_calcula_entrada->isChecked(), PassoEstoque::CalculaEntradas},
        {saidas && (!chkVendaInterna || chkVendaInterna->isChecked()) && !fiscal_, PassoEstoque::CalculaSaidasInternas},
        {saidas && (fiscal_ || chkVendaCupom->isChecked()), PassoEstoque::CalculaSaidasCupom},
        {saidas && (fiscal_ || chkVendaCupom->isChecked()), PassoEstoque::CalculaSaidasNfe},
        {saidas && !fiscal_ && chkVendaConveniencia->isChecked(), PassoEstoque::CalculaSaidasConveniencia},
        {!fiscal_ && chkTransferenciaSubEstoque->isChecked(), PassoEstoque::CalculaTransferenciaSubEstoque},
    };
    // Each step in turn: its question, then its run (audit row, transaction), then what it tells,
    // before the next step's question; no transaction is open while the user reads. The run's
    // steps are those accepted so far.
    for (const auto& [marcado, passo] : marcados) {
        if (!marcado) continue;
        const TextosPassoEstoque t = TextosDoPasso(passo, p);
        // A declined question drops this step alone and keeps it off the list. With internal sales
        // accepted, the coupon step takes the fuels only; with them declined, it takes the till's
        // other items too.
        if (!kvt::shell::ConfirmaProcessamento(gNomeEmpresa, t.sentenca, t.titulo)) continue;
        p.passos.push_back(passo);
        ResultadoEstoque r;
        try {
            // Destroyed at the end of the try block, also when an exception passes, so the
            // indicator is gone before either message opens.
            Aguarde aguarde(this);
            r = ProcessaPassoEstoque(p, passo);
        } catch (const std::exception&) {
            kvt::ui::MsgBox(QStringLiteral("Erro no processamento!"), kvt::ui::vbCritical, QStringLiteral("Erro Interno"));
            // The remaining steps are not asked; those already committed stay, as each had its own
            // transaction.
            return true;
        }
        kvt::shell::MostraMensagensProcessamento(r.mensagens);
    }
    return true;
}

}  // namespace kvt::stock
