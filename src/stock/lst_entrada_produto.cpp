/*
 * Collects the filters of the product entries report and hands them over as one SelecaoEntradas.
 * The constructor builds and fills the lists and wires the events, and Form_Activate puts in the
 * starting values. ValidaCampos refuses incomplete input, and GeraRelatorio copies the controls
 * into the selection for EmiteRelatorioEntradas, which does the report itself. GeraRelatorio tests
 * nothing, so it relies on ValidaCampos having accepted the fields first.
 */
#include "stock/lst_entrada_produto.h"

#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"
#include "stock/relatorio_entradas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::stock {

namespace {
const QString kTelaListaEntradas = QStringLiteral("lst_entrada_produto");
}

lst_entrada_produto::lst_entrada_produto(QWidget* parent)
    : RelatorioComDatas(kTelaListaEntradas, QStringLiteral("Emissão das Entradas de Produtos"), true, parent)
{
    setAuditoriaAbertura(false);
    auto lista = [this](const char* nome) { return ListaNomeada(frm_dados, nome); };
    cbo_grupo = lista("cbo_grupo");
    cbo_produto = lista("cbo_produto");
    cbo_tipo_entrada = lista("cbo_tipo_entrada");
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    linha(QStringLiteral("&Produto"), cbo_produto);
    linha(QStringLiteral("&Tipo da entrada"), cbo_tipo_entrada);
    EncheListaComTodos(cbo_grupo, QStringLiteral("Todos os Grupos"), QStringLiteral("SELECT Codigo, Nome FROM Grupo ORDER BY Nome, Codigo"));
    EncheListaComTodos(cbo_produto, QStringLiteral("Todos os Produtos"),
                       QStringLiteral("SELECT Codigo, Nome FROM Produto ORDER BY Nome, Codigo"));
    int t = 0;
    for (const char* nome : {"Todos os Tipos", "Normal", "Acerto de Estoque", "Inventário", "Transferência"})
        cbo_tipo_entrada->addItem(QString::fromUtf8(nome), t++);
    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_grupo, cbo_produto, cbo_tipo_entrada, cmd_imprimir};
    EnterEncadeado(eventos(), ordem);
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

void lst_entrada_produto::Form_Activate()
{
    // The opening is recorded before the early return, so a later activation is recorded too.
    GravaAuditoria(1, kTelaListaEntradas, kvt::shell::AuditoriaAbertura);
    // A valid issue date means the form was already filled, so coming back to it keeps the dates
    // and filters the user chose.
    if (dataEmissao().isValid()) return;
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f}) c->setText(kvt::shell::DataTexto(gDataDef));
    for (QComboBox* c : {cbo_grupo, cbo_produto, cbo_tipo_entrada}) c->setCurrentIndex(0);
    msk_data_i->setFocus();
}

void lst_entrada_produto::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_grupo, QStringLiteral(" ")); }
void lst_entrada_produto::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_grupo, QStringLiteral(" ")); }
void lst_entrada_produto::cmd_data_f_Click() { Calendario(msk_data_f, cbo_grupo, cbo_grupo, QStringLiteral(" ")); }

bool lst_entrada_produto::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."))) return false;
    // Qt gives index -1 when a list has no current item, so a list left without a choice is
    // refused here and no code is read from it.
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    if (cbo_produto->currentIndex() < 0) return Recusa(cbo_produto, QStringLiteral("Escolha o produto."));
    if (cbo_tipo_entrada->currentIndex() < 0) return Recusa(cbo_tipo_entrada, QStringLiteral("Escolha o tipo de entrada."));
    return true;
}

// Sair takes the focus after a preview as after a print.
QWidget* lst_entrada_produto::FocoDepois(bool, bool) { return cmd_sair; }

bool lst_entrada_produto::GeraRelatorio(bool imprimir)
{
    SelecaoEntradas s;
    s.emissao = dataEmissao();
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.grupo = CodigoDaLista(cbo_grupo);
    s.produto = CodigoDaLista(cbo_produto);
    s.tipo = CodigoDaLista(cbo_tipo_entrada);
    // The texts go along with the codes for group and type; the product travels as a code alone.
    s.textoGrupo = cbo_grupo->currentText();
    s.textoTipo = cbo_tipo_entrada->currentText();
    return EmiteRelatorioEntradas(s, imprimir);
}

}  // namespace kvt::stock
