// The till side of the shop sale screens: the company check, the till's set-up, the operator's
// login, the release-window test of an item, the cash opening with its request to the companion
// program, and the move to the next cash shift.

#include "convenience/venda_conveniencia.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "pos_services/lancamentos_venda.h"
#include "records/cAberturaCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cFechamentoCaixa.h"
#include "records/cLiberacaoDigitacao.h"
#include "shell/kvt_liberacao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_listas_empresas.h"
#include "shell/kvt_requisicoes.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kvt::convenience {

using kvt::ui::MsgBox;

namespace {
const QString kSecao = QStringLiteral("CUPOM FISCAL");
QString ini(const QString& chave) { return LeIni(kSecao, chave, gArquivoIni); }
const QString kNaoAutorizada = QStringLiteral("Digitação Não Autorizada!");
}  // namespace

// Decides whether this computer may run the sale screen for the selected company. The spreadsheet
// setting passes at once, before sale type and company are looked at. Otherwise the type must be
// exactly "CONVENIENCIA" and the configured name must match the current company, upper and lower
// case alike. An exception counts as a refusal and shows no message.
bool TelaVendaConveniencia::TestaEmpresa()
{
    try {
        const QString nome = ini(QStringLiteral("Nome da Empresa"));
        const QString tipo = ini(QStringLiteral("Tipo de Venda"));
        if (ini(QStringLiteral("Venda de Conveniencia por Planilha")) == u"SIM") return true;
        if (tipo != u"CONVENIENCIA") {
            MsgBox(QStringLiteral("Este programa não pode ser executado neste computador!"), kvt::ui::vbInformation,
                   QStringLiteral("Erro de Configuração!"));
            return false;
        }
        if (nome.toUpper() == gNomeEmpresa.toUpper()) return true;
        MsgBox(QStringLiteral("Este programa so pode ser executado quando a\rEmpresa: ") + nome +
                   QStringLiteral("\rEstiver selecionada!"),
               kvt::ui::vbInformation, QStringLiteral("Erro de Consistencia!"));
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// A company without a configuration row counts as one that does not update stock.
bool CancelamentoDevolveEstoque(int empresa)
{
    cConfiguracao c;
    return c.LocalizarCodigo(empresa) && c.AtualizaEstoque;
}

// Loads the till's settings and, from the release row, the global window of dates and shifts.
// Everything read from the configuration is reset first, because the method runs again after a
// change of shift and must not keep old values. False means no ECF was found for this terminal and
// the screen is already being unloaded, so the caller must stop there.
bool TelaVendaConveniencia::CarregaConfiguracaoCaixa()
{
    caixa_.periodosPorDia = 1;
    caixa_.ocultaPagamento = false;
    caixa_.validaEstoque = caixa_.validaSubEstoque = caixa_.atualizaEstoque = false;
    caixa_.serieEcf = ini(QStringLiteral("Serie ECF"));
    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa)) {
        // The fourth character of the option string, counted from 0 as 3; a shorter string leaves
        // the payment shown.
        caixa_.ocultaPagamento = c.OpcoesSistema.mid(3, 1) == u"S";
        if (c.QuantidadePeriodos > 0) caixa_.periodosPorDia = c.QuantidadePeriodos;
        caixa_.validaEstoque = c.ValidaEstoque;
        caixa_.validaSubEstoque = c.ValidaSubEstoque;
    }
    caixa_.atualizaEstoque = CancelamentoDevolveEstoque(gEmpresa);
    cLiberacaoDigitacao l;
    // Type 3 is the release row this screen works under. Without one the global window stays as it
    // was.
    if (l.LocalizarCodigo(gEmpresa, 3)) {
        gDataInicial = l.DataInicial;
        gDataFinal = l.DataFinal;
        gPeriodoInicial = l.PeriodoInicial;
        gPeriodoFinal = l.PeriodoFinal;
    }
    // Has to come after the configuration is read, since the list overrides the company's own
    // setting.
    if (kvt::shell::EmpresaNaLista(QStringLiteral("EmpresasSemValidaSubEstoque"))) caixa_.validaSubEstoque = false;

    caixa_.ilha = 1;
    cEcf e;
    if (!kvt::pos_services::LocalizaEcfTerminal(gEmpresa, QString(), e)) {
        fechaSemPerguntar_ = true;
        kvt::pos_services::EncerraSemEcf();
        LiberaObjetos();
        wiring_->unloadMe();
        return false;
    }
    caixa_.numeroEcf = e.NumeroEcf;
    caixa_.ilha = e.NumeroIlha;
    // ECF 3 gives "CON03". The sales of this till are found again by this text, so a change of its
    // form would cut RetomaVendaAberta off from sales already stored.
    caixa_.origem = QStringLiteral("CON") + Format(caixa_.numeroEcf, QStringLiteral("00"));
    return true;
}

// --- Login ----------------------------------------------------------------------------------------

void TelaVendaConveniencia::MostraLogin()
{
    // With separate frames the entry is hidden behind the login; otherwise it keeps its visibility
    // and is only disabled below.
    frmDados->setVisible(pol_->framesSeparados ? false : frmDados->isVisible());
    if (frmDadosProduto) frmDadosProduto->setVisible(false);
    frm_ponto->setVisible(true);
    frm_ponto->setEnabled(true);
    frm_ponto->raise();
    txt_funcionario_ponto->clear();
    dtcboFuncionario->setCurrentIndex(-1);
    txt_senha_ponto->clear();
    // Dropping the flag makes the next login read the employee again instead of accepting the one
    // from the last login.
    funcionarioCarregado_ = false;
    MostraBotoes(false);
    frmDados->setEnabled(false);
    if (frmDadosProduto) frmDadosProduto->setEnabled(false);
    frmFechamentoCupom->setVisible(false);
    frmFechamentoCupom->setEnabled(false);
    txt_cupom_fiscal->setEnabled(false);
    // Comes last because a Qt widget takes the focus only once it and its frame are enabled.
    txt_funcionario_ponto->setFocus();
}

void TelaVendaConveniencia::cmd_senha_Click()
{
    GravaAuditoria(1, pol_->formulario, 23, cmd_senha->toolTip() + QStringLiteral(" Func.:") + operadorNome_);
    MostraLogin();
}

void TelaVendaConveniencia::txt_funcionario_ponto_GotFocus()
{
    defineStatus(QStringLiteral("Informe o código do funcionário."));
    setWindowTitle(pol_->legenda);
    txt_funcionario_ponto->selectAll();
}

void TelaVendaConveniencia::txt_funcionario_ponto_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        dtcboFuncionario->setFocus();
    } else if (k == 27) {
        k = 0;
        wiring_->unloadMe();
    }
}

// Looks the typed code up and brings the combo into line with it. An empty or non-numeric text
// gives 0 and is let through, so the user can choose from the combo instead. The loaded flag falls
// before the search, so an unknown or inactive employee never stays accepted from an earlier try.
void TelaVendaConveniencia::txt_funcionario_ponto_LostFocus()
{
    const int codigo = txt_funcionario_ponto->text().trimmed().toInt();
    if (codigo <= 0) return;
    funcionarioCarregado_ = false;
    if (!funcionario_->LocalizarCodigo(gEmpresa, codigo)) {
        MsgBox(QStringLiteral("Funcionário não cadastrado."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_funcionario_ponto->setFocus();
        return;
    }
    if (funcionario_->Situacao == u"I") {
        MsgBox(QStringLiteral("O funcionário ") + funcionario_->Nome.trimmed() + QStringLiteral(" está inativo."),
               kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        txt_funcionario_ponto->setFocus();
        return;
    }
    funcionarioCarregado_ = true;
    dtcboFuncionario->setCurrentIndex(dtcboFuncionario->findData(funcionario_->Codigo));
    txt_senha_ponto->setFocus();
}

void TelaVendaConveniencia::dtcboFuncionario_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_senha_ponto->setFocus();
}

// Copies the chosen employee's code into the box and runs the code box's own check, so both ways
// of choosing share one lookup and one refusal. The early return avoids a second search when the
// code step has already loaded the same employee.
void TelaVendaConveniencia::dtcboFuncionario_LostFocus()
{
    if (dtcboFuncionario->currentIndex() < 0) return;
    const QString codigo = QString::number(dtcboFuncionario->currentData().toInt());
    if (funcionarioCarregado_ && codigo == txt_funcionario_ponto->text().trimmed()) return;
    txt_funcionario_ponto->setText(codigo);
    txt_funcionario_ponto_LostFocus();
}

void TelaVendaConveniencia::txt_senha_ponto_GotFocus()
{
    defineStatus(QStringLiteral("Informe a senha do funcionário."));
    txt_senha_ponto->selectAll();
}

void TelaVendaConveniencia::txt_senha_ponto_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmd_ok_ponto_Click();
}

bool TelaVendaConveniencia::ValidaCamposPonto()
{
    // An entry whose data is 0 counts as no choice.
    if (dtcboFuncionario->currentIndex() >= 0 && dtcboFuncionario->currentData().toInt() != 0) return true;
    MsgBox(QStringLiteral("Selecione o funcionário."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
    dtcboFuncionario->setFocus();
    return false;
}

// Completes the login: a choice in the combo, a password, an active employee, a matching password,
// and only then the new operator. Until that point the former operator's code and name stand, and
// the audit rows and the cash opening go by them. An empty password ends the attempt without a
// message.
void TelaVendaConveniencia::cmd_ok_ponto_Click()
{
    if (!ValidaCamposPonto()) return;
    if (txt_senha_ponto->text().isEmpty()) return;
    const int codigo = dtcboFuncionario->currentData().toInt();
    // The employee of the combo, when the code step has not loaded him.
    if (!funcionarioCarregado_ || funcionario_->Codigo != codigo) {
        // The inactive test is repeated here because this path has not gone through the code box,
        // where it is otherwise made. The situation is read only after a successful search.
        funcionarioCarregado_ = funcionario_->LocalizarCodigo(gEmpresa, codigo) && funcionario_->Situacao != u"I";
    }
    // The typed password is compared with the stored one and never shown or kept in the box.
    if (!funcionarioCarregado_ || !kvt::pos_services::ConfereSenhaOperador(*funcionario_, txt_senha_ponto->text())) {
        txt_senha_ponto->clear();
        MsgBox(QStringLiteral("Senha informada não confere.\nInforme pela 2a vez."), kvt::ui::vbInformation,
               QStringLiteral("Senha Inválida!"));
        txt_senha_ponto->setFocus();
        return;
    }
    txt_senha_ponto->clear();
    operadorCodigo_ = codigo;
    operadorNome_ = dtcboFuncionario->currentText();
    codigoCliente_ = 0;
    if (pol_->escondePontoNoLogin) {
        frm_ponto->setVisible(false);
        frm_ponto->setEnabled(false);
    } else {
        // The frame stays behind the entry, closed: another login goes through "Sen&ha" and its
        // audit row, never through the boxes left under a sale.
        frm_ponto->lower();
        frm_ponto->setEnabled(false);
    }
    MostraBotoes(true);
    frmDados->setVisible(true);
    frmDados->setEnabled(true);
    if (frmDadosProduto) {
        frmDadosProduto->setVisible(true);
        frmDadosProduto->setEnabled(true);
    }
    txt_cupom_fiscal->setEnabled(true);
    // An open sale is picked up first, so PreparaVenda runs on the state that leaves behind.
    RetomaVendaAberta();
    PreparaVenda();
    txt_produto->setFocus();
}

// Picks up the till's last sale when it was left unfinished, for instance after the program was
// closed in the middle of it. It acts only in state "F", so a change of operator does not replace
// a sale in progress. A last sale dated 10 May can be resumed on the 10th or 11th, not on the
// 12th.
void TelaVendaConveniencia::RetomaVendaAberta()
{
    if (estado_ != u"F") return;
    cMovimentoVendaConveniencia ultima;
    // A sale left open across midnight is of yesterday and goes on under its own date.
    const QDate hoje = kvt::clock::today();
    if (!ultima.LocalizarUltimo(gEmpresa, caixa_.ilha, caixa_.origem) || (ultima.Data != hoje && ultima.Data != hoje.addDays(-1)))
        return;
    // Live items and no payment on any line (a closing writes it onto every line of the sale).
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 THEN 1 ELSE 0 END), 0),"
                       " COALESCE(MAX([Forma de Pagamento]), 0) FROM Movimento_Venda_Conveniencia WHERE Empresa = ?"
                       " AND [Numero do Cupom] = ? AND Data = ? AND Ilha = ? AND [Origem da Venda] = ?"),
        {gEmpresa, ultima.NumeroCupom, ultima.Data, caixa_.ilha, caixa_.origem});
    // Column 0 counts the live items and column 1 is the highest payment code. Three live items
    // with payment 0 are resumed; no live item, or a payment of 2 on any line, means there is
    // nothing to go on with.
    if (rs.count() == 0 || rs.at(0, 0).toInt() == 0 || rs.at(0, 1).toInt() != 0) return;
    // The sale's key is in place before the two calls that reopen it and rebuild its text.
    venda_ = ultima;
    numeroVenda_ = ultima.NumeroCupom;
    dataVenda_ = ultima.Data;
    ordemVenda_ = ultima.Ordem;
    AbreVenda();
    MontaTextoVenda(numeroVenda_, dataVenda_);
}

void TelaVendaConveniencia::cmd_cancelar_ponto_Click() { wiring_->unloadMe(); }

// --- Release window ---------------------------------------------------------------------------------

bool TelaVendaConveniencia::VerificaLiberacaoDigitacao2(int codigoGrupo, kvt::Currency valorTotal)
{
    if (!kvt::shell::LiberacaoDigitacao(dataDigitada(), cbo_periodo->currentText(), msk_data, cbo_periodo,
                                        pol_->mensagemDataLiberacao))
        return false;
    // Applies to users above level 4 and to group 4, the fuels. The limit itself is allowed:
    // 1000.00 passes and 1000.01 is refused.
    if (gNivelAcessoUsuario > 4 && codigoGrupo == 4 && valorTotal > kvt::Currency(1000)) {
        MsgBox(QStringLiteral("O valor nao pode ser maior que R$ 1.000,00."), kvt::ui::vbInformation, kNaoAutorizada);
        txt_valor_total->setFocus();
        return false;
    }
    return true;
}

// --- Cash opening and the companion program ------------------------------------------------------------

bool TelaVendaConveniencia::CriaAberturaCaixa()
{
    try {
        // The shop's cash is island 1, sub-cash 1: the one "Cai&xa" asks for.
        kvt::pos_services::ContextoVenda ctx;
        ctx.formulario = pol_->formulario;
        // Fixed at 1 and not taken from caixa_.ilha, so that it matches the opening cmdCaixa_Click
        // looks for.
        ctx.ilha = 1;
        return kvt::pos_services::CriaAberturaCaixa(ctx, 1, periodoEscolhido(), operadorCodigo_);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Erro ao criar abertura de caixa!"), kvt::ui::vbCritical, QStringLiteral("Erro desconhecido!"));
        return false;
    }
}

// Looks for an open cash of the typed date and shift, offers to create one, and then leaves the
// request for the companion program. Declining the offer ends the method before a request is
// written.
void TelaVendaConveniencia::cmdCaixa_Click()
{
    GravaAuditoria(1, pol_->formulario, 23, cmdCaixa->toolTip() + QStringLiteral(" Func.:") + operadorNome_);
    cAberturaCaixa a;
    if (!a.ExisteCaixaAberto(gEmpresa, dataDigitada(), QStringLiteral("NF"), periodoEscolhido(), 1, 1)) {
        if (MsgBox(QStringLiteral("O Caixa não encontra-se aberto!\nDeseja abrir agora?"), kvt::ui::vbQuestion | kvt::ui::vbYesNo,
                   QStringLiteral("Abertura de Caixa!")) != kvt::ui::vbYes) {
            MsgBox(QStringLiteral("O Caixa atual não foi aberto!\nNão será possível acessar o caixa sem antes abri-lo?"),
                   kvt::ui::vbInformation, QStringLiteral("Caixa Inexistente!"));
            return;
        }
        CriaAberturaCaixa();
    }
    const QString s = QStringLiteral("|@|");
    // The fields are date, shift, island, sub-cash, operator and movement type, each followed by
    // the separator, the last one too. Shift 2 and operator 7 give the date and then
    // "|@|2|@|1|@|1|@|7|@|NF|@|". The text is filled before the request is written.
    gStringChamada = msk_data->text() + s + QString::number(periodoEscolhido()) + s + QStringLiteral("1") + s +
                     QStringLiteral("1") + s + QString::number(operadorCodigo_) + s + QStringLiteral("NF") + s;
    GravaKvtNetCadastroIni(QStringLiteral("MovimentoCaixaPista"));
}

// --- Next cash shift -----------------------------------------------------------------------------------

void TelaVendaConveniencia::cmd_fecha_caixa_Click()
{
    // The second button, No, is the default, so a stray Enter does not close the shift.
    if (MsgBox(QStringLiteral("Deseja realmente fechar o caixa?"), kvt::ui::vbQuestion | kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2,
               QStringLiteral("Fechamento de Caixa")) != kvt::ui::vbYes)
        return;
    GravaAuditoria(1, pol_->formulario, 23, cmd_fecha_caixa->toolTip() + QStringLiteral(" Func.:") + operadorNome_);
    const QDate data = gDataInicial;
    const int periodo = periodoEscolhido();

    // The shift's closing replaces an earlier closing of the same shift in one transaction, under
    // the closing table's lock: of two tills closing one shift the last one's record stays, and a
    // refused insert keeps the earlier record.
    bool gravado = false;
    {
        // The transaction lives in this block and has ended before the failure message below waits
        // for the operator, so no other till is held up by an open message box.
        kvt::db::Transacao t(*gConexao);
        if (t.aberta() && gConexao->TravaEscritas(QStringLiteral("Fechamento_Caixa"))) {
            cFechamentoCaixa f;
            int primeiro = 1;
            QTime inicio(0, 0, 2);
            // The previous closing must be read before the delete and before Limpar, as the same
            // object is then reused for the new record. A last coupon of 120 at 13:59:59 makes
            // this shift begin at coupon 121 and 14:00:00. Without a previous closing it begins at
            // coupon 1 and 00:00:02.
            if (f.LocalizarAnterior(gEmpresa, data, periodo)) {
                primeiro = f.NumeroCupom + 1;
                inicio = (f.HoraFechamento.isValid() ? f.HoraFechamento : QTime(0, 0, 0)).addSecs(1);
            }
            // Only a negative result is a failure; 0 rows deleted is the normal case of a shift
            // closed for the first time.
            if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Fechamento_Caixa WHERE Empresa = ? AND Data = ? AND Periodo = ?"),
                                     {gEmpresa, data, periodo}) >= 0) {
                f.Limpar();
                f.Empresa = gEmpresa;
                f.Data = data;
                f.Periodo = periodo;
                f.NumeroCupomInicial = primeiro;
                // The number on the screen is the next coupon, not yet used: 151 closes the shift
                // at 150.
                f.NumeroCupom = txt_numero_cupom->text().trimmed().toInt() - 1;
                // The start time of the shift is kept in the record's first time column.
                f.DataFechamento = inicio;
                const QTime hora = QTime::fromString(msk_hora->text(), QStringLiteral("HH:mm:ss"));
                // One second is taken off here and added back when the next shift looks up its
                // start, so the shifts meet without overlapping: 14:00:00 is stored as 13:59:59.
                // An unreadable time on the screen falls back to the clock.
                f.HoraFechamento = (hora.isValid() ? hora : kvt::clock::time()).addSecs(-1);
                gravado = f.Incluir() && t.Confirma();
            }
        }
    }
    if (!gravado)
        MsgBox(QStringLiteral("Não foi possível incluir registro de Fechamento de Caixa."), kvt::ui::vbInformation,
               QStringLiteral("Erro de Integridade!"));

    // With three shifts a day, shift 2 is followed by shift 3 of the same day, and shift 3 by
    // shift 1 of the next.
    int proximo = periodo + 1;
    QDate proximaData = data;
    if (proximo > caixa_.periodosPorDia) {
        proximaData = data.addDays(1);
        proximo = 1;
    }
    const QString tipo = ini(QStringLiteral("Tipo de Venda"));
    // Type 3 is always moved; the two combined sale types move the release row of type 2 along
    // with it.
    QList<int> tipos{3};
    if (tipo == u"CUPOM FISCAL/CONVENIENCIA" || tipo == u"AUTOMACAO/CONVENIENCIA") tipos << 2;
    for (int tipoMovimento : tipos) {
        cLiberacaoDigitacao l;
        // A type without a release row is passed over and none is created, whereas a failed change
        // ends the loop.
        if (!l.LocalizarCodigo(gEmpresa, tipoMovimento)) continue;
        l.DataInicial = l.DataFinal = proximaData;
        l.PeriodoInicial = l.PeriodoFinal = QString::number(proximo);
        if (!l.Alterar(gEmpresa, tipoMovimento)) {
            MsgBox(QStringLiteral("Erro ao alterar a Liberação de Digitação!"), kvt::ui::vbInformation,
                   QStringLiteral("Registro não Alterado!"));
            break;
        }
    }
    gDataInicial = gDataFinal = proximaData;
    gPeriodoInicial = gPeriodoFinal = QString::number(proximo);
    // Reads the window back from the type 3 row, which is why the rows are changed before this
    // call. When it returns false the screen is being unloaded and no new sale may be prepared.
    if (!CarregaConfiguracaoCaixa()) return;
    PreparaVenda();
}

}  // namespace kvt::convenience
