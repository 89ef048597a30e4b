/*
 * Keeps the register of fuel deliveries, in the LMC table for the LMC user and in the ordinary one
 * otherwise. The base screen drives it through the overrides: checks, then a save or delete that
 * also moves the fuel's stock and queues rows for the cloud, then the display of the record. ec_
 * is the record in hand, and lembrado_ is a copy of its key from the last display or save, used to
 * reload it, to name the old invoice to the cloud and to start the next line. After a save, the
 * display offers the new cost to the nozzles.
 */
#include "fuel/mov_entrada_combustiveis.h"

#include "fuel/conjunto_combustivel.h"
#include "fuel/consulta_movimento_entrada_combustivel.h"
#include "fuel/notas_combustivel.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBomba.h"
#include "records/cCombustivel.h"
#include "records/cFornecedor.h"
#include "records/cIntegracaoNuvem.h"
#include "records/cLivroLmc.h"
#include "records/cProduto.h"
#include "records/cTanqueCombustivel.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_data.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/transferencia_lmc.h"

#include <QScopeGuard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kvt::fuel {

namespace {

const QString kTabelaLmc = QStringLiteral("Entrada_Combustivel_LMC");
const QString kConsistencia = QStringLiteral("Erro de Consistência de Dados");
const QString kValor2 = QStringLiteral("###,###,##0.00");
const QString kLitro = QStringLiteral("###,##0.0000");
const QString kLitros = QStringLiteral("###,##0.0");
// From this day on the access key of an NF-e is checked against the invoice.
const QDate kInicioChaveAcesso(2011, 7, 1);

// An invalid date becomes an empty text, so a date box can be filled from a record without a test
// beforehand.
QString textoData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate dataDe(const QLineEdit* campo) { return kvt::shell::DataDaCaixa(campo); }

// A box from which no value can be read counts as zero. Callers therefore test for zero where a
// value is required, and casas has to match the decimals that box is formatted with.
kvt::Currency valorDe(const QLineEdit* campo, int casas = 4)
{
    return kvt::shell::ValorDaCaixa(campo, casas, true).value_or(kvt::Currency());
}

// Selects the list's entry whose text begins with `codigo`; none when no entry does.
void escolhePrefixo(QComboBox* lista, const QString& codigo)
{
    // An empty code would be a prefix of the first entry, hence the test in the loop; it leaves
    // the list without a choice. With several matches the first one wins.
    int achado = -1;
    for (int i = 0; i < lista->count() && !codigo.isEmpty(); ++i)
        if (lista->itemText(i).startsWith(codigo)) {
            achado = i;
            break;
        }
    lista->setCurrentIndex(achado);
}

// The cloud's key of an invoice header.
QString chaveCabecalho(const QDate& data, const QString& nota, int fornecedor)
{
    // For company 1, 05/03/2024, invoice 123 and supplier 7 the key is
    // 1|@|05/03/2024|@||@|123|@|7|@|0|@|. The empty field after the date and the closing separator
    // are part of the layout.
    return QString::number(gEmpresa) + QStringLiteral("|@|") + textoData(data) + QStringLiteral("|@||@|") + nota +
           QStringLiteral("|@|") + QString::number(fornecedor) + QStringLiteral("|@|0|@|");
}

}  // namespace

// Builds the fields, their order and events, and then fills the fixed lists, the fuels and the
// suppliers. Texts in the lists are more than labels: their first characters are read back as the
// stored codes.
mov_entrada_combustiveis::mov_entrada_combustiveis(QWidget* parent)
    : TelaCadastro(QStringLiteral("mov_entrada_combustiveis"), parent)
{
    // The table is chosen before any other use of the record.
    if (EhLmc()) ec_.setTabela(kTabelaLmc);
    setWindowTitle(QStringLiteral("Entrada de Combustíveis") + (EhLmc() ? QStringLiteral(" - LMC") : QString()));

    frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    using kvt::shell::Campo;
    txtDataEmissao = Campo(frm_dados, "txtDataEmissao");
    txtData = Campo(frm_dados, "txtData");
    txtModelo = Campo(frm_dados, "txtModelo");
    txtSerie = Campo(frm_dados, "txtSerie");
    txtChaveAcesso = Campo(frm_dados, "txtChaveAcesso");
    txtChaveAcesso->setMaxLength(44);
    auto lista = [this](const char* nome) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cboFormaPagamento = lista("cboFormaPagamento");
    dtcbo_fornecedor = lista("dtcbo_fornecedor");
    txt_nota = Campo(frm_dados, "txt_nota");
    cbo_transporte = lista("cbo_transporte");
    cbo_combustivel = lista("cbo_combustivel");
    txtItem = Campo(frm_dados, "txtItem");
    cboTanque = lista("cboTanque");
    txtValorLitro = Campo(frm_dados, "txtValorLitro");
    txtQuantidade = Campo(frm_dados, "txtQuantidade");
    txtValorTotal = Campo(frm_dados, "txtValorTotal");
    txtValorBcIcms = Campo(frm_dados, "txtValorBcIcms");
    txtAliquotaIcms = Campo(frm_dados, "txtAliquotaIcms");
    txtValorIcms = Campo(frm_dados, "txtValorIcms");
    cboCst = lista("cboCst");
    txtValorBcIcmsSt = Campo(frm_dados, "txtValorBcIcmsSt");
    txtValorIcmsSt = Campo(frm_dados, "txtValorIcmsSt");
    txtValorNaoTributadoRedBcIcms = Campo(frm_dados, "txtValorNaoTributadoRedBcIcms");
    txtValorFrete = Campo(frm_dados, "txtValorFrete");
    for (QLineEdit* v : {txtValorLitro, txtQuantidade, txtValorTotal, txtValorBcIcms, txtAliquotaIcms, txtValorIcms,
                         txtValorBcIcmsSt, txtValorIcmsSt, txtValorNaoTributadoRedBcIcms, txtValorFrete})
        v->setAlignment(Qt::AlignRight);
    // The button belongs to the screen and not to frm_dados, so disabling the fields while
    // browsing does not disable it. AtualizaBotaoTransferencia decides when it shows.
    cmd_transfere_dados_lmc = kvt::shell::Botao(this, "cmd_transfere_dados_lmc", QStringLiteral("&Transfere p/ LMC"));
    cmd_transfere_dados_lmc->setVisible(false);

    auto* g = new QGridLayout(frm_dados);
    int n = 0;
    // Two pairs of label and field go on a row. The fourth pair has n = 3, so it lands on row 1,
    // columns 2 and 3.
    auto par = [&](const char* texto, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(texto), frm_dados);
        l->setBuddy(w);
        const int coluna = (n % 2) * 2;
        g->addWidget(l, n / 2, coluna);
        g->addWidget(w, n / 2, coluna + 1);
        ++n;
    };
    par("Data da &Emissão", txtDataEmissao);
    par("&Data da Entrada", txtData);
    par("&Modelo da NF", txtModelo);
    par("Sé&rie da NF", txtSerie);
    par("C&have de Acesso", txtChaveAcesso);
    par("Forma de Pagamento", cboFormaPagamento);
    par("&Fornecedor", dtcbo_fornecedor);
    par("&Número da N.F.", txt_nota);
    par("&Tipo de Transporte", cbo_transporte);
    par("Co&mbustível", cbo_combustivel);
    par("Ítem", txtItem);
    par("Número do Tanq&ue", cboTanque);
    par("&Valor de Custo", txtValorLitro);
    par("&Quantidade de Litros", txtQuantidade);
    par("Valor Total", txtValorTotal);
    par("Valor da Base de Calculo ICMS", txtValorBcIcms);
    par("Aliquota do ICMS", txtAliquotaIcms);
    par("Valor do ICMS", txtValorIcms);
    par("CST", cboCst);
    par("Valor Base Calculo ICMS ST", txtValorBcIcmsSt);
    par("Valor do ICMS ST", txtValorIcmsSt);
    par("Vl.Nao Tributado Red.Bc Icms", txtValorNaoTributadoRedBcIcms);
    par("Valor do Frete", txtValorFrete);
    areaCampos()->addWidget(frm_dados);
    areaCampos()->addWidget(cmd_transfere_dados_lmc);

    // Enter walks the fields in the invoice's order.
    const std::vector<QWidget*> ordem = {txtDataEmissao, txtData, txtModelo, txtSerie, txtChaveAcesso,
                                         cboFormaPagamento, dtcbo_fornecedor, txt_nota, cbo_transporte,
                                         cbo_combustivel, cboTanque, txtValorLitro, txtQuantidade, txtValorTotal,
                                         txtValorBcIcms, txtAliquotaIcms, txtValorIcms, cboCst, txtValorBcIcmsSt,
                                         txtValorIcmsSt, txtValorNaoTributadoRedBcIcms, txtValorFrete};
    // TeclaCampo moves with focusNextChild, which follows this tab order, so the sequence here is
    // what Enter does. txtItem is not in it and is wired on its own below, with an explicit next
    // field.
    for (size_t i = 0; i + 1 < ordem.size(); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    for (QWidget* w : ordem) eventos().keyPress(w, [this, w](int& k) { TeclaCampo(w, k); });
    eventos().keyPress(txtItem, [this](int& k) { TeclaCampo(txtItem, k); });

    // Leaving a value box formats it, and for some boxes it also computes a neighbour: the
    // quantity gives the total, the total gives the cost, and the rate gives the ICMS value.
    eventos()
        .activate([this] { Form_Activate(); })
        .gotFocus(txtData, [this] { txtData_GotFocus(); })
        .lostFocus(txtData, [this] { txtData_LostFocus(); })
        .gotFocus(txtDataEmissao, [this] { txtDataEmissao_GotFocus(); })
        .lostFocus(txtDataEmissao, [this] { txtDataEmissao_LostFocus(); })
        .lostFocus(cbo_combustivel, [this] { cbo_combustivel_LostFocus(); })
        .gotFocus(cboTanque, [this] { cboTanque_GotFocus(); })
        .lostFocus(cboTanque, [this] { cboTanque_LostFocus(); })
        .lostFocus(txtValorLitro, [this] { FormataValor(txtValorLitro, kLitro, 4); })
        .lostFocus(txtQuantidade, [this] { txtQuantidade_LostFocus(); })
        .lostFocus(txtValorTotal, [this] { txtValorTotal_LostFocus(); })
        .lostFocus(txtValorBcIcms, [this] { FormataValor(txtValorBcIcms, kValor2, 2); })
        .lostFocus(txtAliquotaIcms, [this] { txtAliquotaIcms_LostFocus(); })
        .lostFocus(txtValorIcms, [this] { FormataValor(txtValorIcms, kValor2, 2); })
        .lostFocus(txtValorBcIcmsSt, [this] { FormataValor(txtValorBcIcmsSt, kValor2, 2); })
        .lostFocus(txtValorIcmsSt, [this] { FormataValor(txtValorIcmsSt, kValor2, 2); })
        .lostFocus(txtValorNaoTributadoRedBcIcms, [this] { FormataValor(txtValorNaoTributadoRedBcIcms, kValor2, 2); })
        .lostFocus(txtValorFrete, [this] { FormataValor(txtValorFrete, kValor2, 2); })
        .lostFocus(txtItem, [this] { txtItem_LostFocus(); })
        .click(cmd_transfere_dados_lmc, [this] { cmd_transfere_dados_lmc_Click(); });
    for (QLineEdit* t : {txtModelo, txtSerie, txtChaveAcesso, txt_nota, txtItem, txtValorLitro, txtValorTotal,
                         txtValorBcIcms, txtAliquotaIcms, txtValorIcms, txtValorBcIcmsSt, txtValorIcmsSt,
                         txtValorNaoTributadoRedBcIcms, txtValorFrete})
        eventos().gotFocus(t, [t] { t->selectAll(); });

    CentralizaForm(this);
    // Saving keeps the first three characters of the CST and the first one of the payment and
    // transport entries, and display finds the entry again by that prefix. Changing those
    // characters changes the stored data. LimpaCampos also counts on 060 being the second entry.
    cboCst->addItems({QStringLiteral("010-Tributada c/ICMS p/ST"), QStringLiteral("060-ICMS Cobrado Int. p/ST"),
                      QStringLiteral("070-ICMS Cobrado c/Red.BC p/ST")});
    cboFormaPagamento->addItems({QStringLiteral("0-À Vista"), QStringLiteral("1-À Prazo"), QStringLiteral("2-Sem Pagamento")});
    cbo_transporte->addItems({QStringLiteral("0-Terceiros"), QStringLiteral("1-Emitente"), QStringLiteral("2-Destinatário"),
                              QStringLiteral("9-Sem Cobrança")});
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Combustivel WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
    // Codes are padded to two characters, so a one-letter code still fills the prefix that
    // CodigoCombustivel cuts off and MostraRegistro searches for.
    for (int r = 0; r < rs.count(); ++r)
        cbo_combustivel->addItem(rs.at(r, 0).toString().leftJustified(2, u' ') + QStringLiteral(" - ") +
                                 rs.at(r, 1).toString());
    alcoolCst060_ = AlcoolCst060();
    CarregaFornecedores();
}

bool mov_entrada_combustiveis::EhLmc() const { return UsuarioLmc(); }

void mov_entrada_combustiveis::Form_Activate()
{
    // The suppliers are read again when the user comes back to the screen, as the register may
    // have changed meanwhile, but not while a line is being typed.
    if (estado() == Estado::Navegando) CarregaFornecedores();
}

void mov_entrada_combustiveis::CarregaFornecedores()
{
    // The choice is noted before the list is emptied and set again by code, not by position,
    // because the new list may be ordered differently. If that supplier is gone, nothing is
    // selected.
    const int escolhido = CodigoFornecedor();
    dtcbo_fornecedor->clear();
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, Nome FROM Fornecedor WHERE Empresa = ? ORDER BY Nome"), {gEmpresa});
    for (int r = 0; r < rs.count(); ++r) dtcbo_fornecedor->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
    dtcbo_fornecedor->setCurrentIndex(dtcbo_fornecedor->findData(escolhido));
}

QString mov_entrada_combustiveis::CodigoCombustivel() const
{
    // The code comes back with its padding, for example \"A \", and it is used in this form in
    // queries and comparisons. No choice gives an empty string.
    return cbo_combustivel->currentIndex() < 0 ? QString() : cbo_combustivel->currentText().left(2);
}

int mov_entrada_combustiveis::CodigoFornecedor() const
{
    return dtcbo_fornecedor->currentIndex() < 0 ? 0 : dtcbo_fornecedor->currentData().toInt();
}

void mov_entrada_combustiveis::CarregaTanques()
{
    // The query depends on the fuel selected at this moment, so the fuel must be chosen first. The
    // first tank becomes the choice, and callers that need another one select it afterwards.
    cboTanque->clear();
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT [Numero do Tanque] FROM Tanque_Combustivel "
                                                           "WHERE Empresa = ? AND [Tipo de Combustivel] = ? "
                                                           "ORDER BY [Numero do Tanque]"),
                                            {gEmpresa, CodigoCombustivel()});
    for (int r = 0; r < rs.count(); ++r) cboTanque->addItem(QString::number(rs.at(r, 0).toInt()));
    cboTanque->setCurrentIndex(cboTanque->count() > 0 ? 0 : -1);
}

void mov_entrada_combustiveis::LimpaCampos()
{
    for (QLineEdit* t : {txtDataEmissao, txtData, txtModelo, txtSerie, txtChaveAcesso, txt_nota, txtItem, txtValorLitro,
                         txtQuantidade, txtValorTotal})
        t->clear();
    for (QComboBox* c : {cboFormaPagamento, dtcbo_fornecedor, cbo_transporte, cbo_combustivel}) c->setCurrentIndex(-1);
    cboTanque->clear();
    // The tax boxes and the freight start at zero instead of empty, so a line without these values
    // can be saved without typing them.
    for (QLineEdit* t : {txtValorBcIcms, txtAliquotaIcms, txtValorIcms, txtValorBcIcmsSt, txtValorIcmsSt,
                         txtValorNaoTributadoRedBcIcms, txtValorFrete})
        t->setText(QStringLiteral("0,00"));
    cboCst->setCurrentIndex(1);
}

void mov_entrada_combustiveis::HabilitaCampos(bool habilita, bool novo)
{
    // editando_ is set before the button is refreshed, because AtualizaBotaoTransferencia reads
    // it. The reload below uses the key in lembrado_, so it finds the stored line even when the
    // user typed another date or invoice.
    editando_ = habilita;
    frm_dados->setEnabled(habilita);
    // Back to browsing (a save, a cancel): the record in hand is the stored one again, never what
    // a refused save left in it.
    if (!habilita && lembrado_.valido)
        ec_.LocalizarCodigo(gEmpresa, lembrado_.data, lembrado_.combustivel, lembrado_.nota, lembrado_.fornecedor,
                            lembrado_.ordem);
    AtualizaBotaoTransferencia();
    if (!habilita) return;
    // Typing a new line starts at the emission date, whose GotFocus fills in the invoice from the
    // last line. A change starts at the invoice number and keeps what is shown.
    if (novo) {
        txtModelo->setText(QStringLiteral("55"));
        txtItem->setText(QStringLiteral("01"));
        txtDataEmissao->setFocus();
    } else {
        txt_nota->setFocus();
    }
}

void mov_entrada_combustiveis::AtualizaBotaoTransferencia()
{
    bool mostra = false;
    if (EhLmc()) {
        // The transfer is offered while a line is being edited or when the LMC table has no row
        // for the company. Other users do not see the button, and no count is made for them.
        const int linhas = gConexao
                               ->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM [") + ec_.Tabela() +
                                                    QStringLiteral("] WHERE Empresa = ?"),
                                                {gEmpresa})
                               .toInt();
        mostra = editando_ || linhas == 0;
    }
    cmd_transfere_dados_lmc->setVisible(mostra);
}

// Copies the key of the record in hand. It has to run after a display or save and not before the
// cloud rows of a change are queued, since they need the key the invoice had until then.
void mov_entrada_combustiveis::Lembra()
{
    lembrado_.data = ec_.Data;
    lembrado_.combustivel = ec_.TipoCombustivel;
    lembrado_.nota = ec_.NumeroNota;
    lembrado_.fornecedor = ec_.CodigoFornecedor;
    lembrado_.item = ec_.Item;
    lembrado_.ordem = ec_.Ordem;
    lembrado_.chaveAcesso = ec_.ChaveAcesso;
    lembrado_.valido = true;
}

// Shows ec_ and then the questions and warnings. The order counts: the suppliers are reloaded
// before the supplier is selected, and the fuel is selected before the tanks, whose list depends
// on it.
void mov_entrada_combustiveis::MostraRegistro()
{
    Lembra();
    txtData->setText(textoData(ec_.Data));
    txtDataEmissao->setText(textoData(ec_.DataEmissao));
    CarregaFornecedores();
    dtcbo_fornecedor->setCurrentIndex(dtcbo_fornecedor->findData(ec_.CodigoFornecedor));
    escolhePrefixo(cbo_transporte, QString::number(ec_.TipoTransporte));
    escolhePrefixo(cboFormaPagamento, ec_.FormaPagamento.left(1));
    escolhePrefixo(cboCst, ec_.CST.left(3));
    // The stored code is padded to two characters before the search. Without the blank, \"A\"
    // would also match an entry beginning with \"AA\".
    escolhePrefixo(cbo_combustivel, ec_.TipoCombustivel.leftJustified(2, u' ').left(2));
    txtItem->setText(Format(ec_.Item, QStringLiteral("00")));
    txt_nota->setText(ec_.NumeroNota);
    txtModelo->setText(ec_.Modelo);
    txtSerie->setText(ec_.Serie);
    txtChaveAcesso->setText(ec_.ChaveAcesso);
    txtValorLitro->setText(Format(ec_.ValorLitro, kLitro));
    txtQuantidade->setText(Format(ec_.Quantidade, QStringLiteral("###,##0.0;-###,##0.0")));
    txtValorTotal->setText(Format(ec_.ValorEntrada, kValor2));
    txtValorBcIcms->setText(Format(ec_.ValorBcIcms, kValor2));
    txtAliquotaIcms->setText(Format(ec_.AliquotaIcms, kValor2));
    txtValorIcms->setText(Format(ec_.ValorIcms, kValor2));
    txtValorBcIcmsSt->setText(Format(ec_.ValorBcIcmsSt, kValor2));
    txtValorIcmsSt->setText(Format(ec_.ValorIcmsSt, kValor2));
    txtValorNaoTributadoRedBcIcms->setText(Format(ec_.ValorNaoTributadoRedBcIcms, kValor2));
    txtValorFrete->setText(Format(ec_.ValorFrete, kValor2));
    frm_dados->setEnabled(false);
    cLivroLmc livro;
    // Found before the buttons are refreshed, so the flag already belongs to the record on screen
    // and not to the previous one.
    lmcFechado_ = livro.BuscaLiberacaoLmc(gEmpresa, ec_.TipoCombustivel, ec_.Data) == QLatin1String("SIM");
    atualizaBotoes();
    AtualizaBotaoTransferencia();

    // What the last save has to tell, now that its transaction is over.
    const QStringList avisos = std::move(avisos_);
    avisos_.clear();
    for (const QString& a : avisos) kvt::ui::MsgBox(a, kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    cBomba bomba;
    if (!bomba.LocalizarCombustivel(gEmpresa, ec_.TipoCombustivel))
        kvt::ui::MsgBox(QStringLiteral("Combustível inexistente"), kvt::ui::vbInformation, kConsistencia);
    CarregaTanques();
    // CarregaTanques has just chosen the fuel's first tank; this puts the record's own in its
    // place. A tank that is not among the fuel's tanks gives -1, which leaves the list blank and
    // brings the warning, so the first tank is not shown as if it were the stored one.
    const int tanque = cboTanque->findText(QString::number(ec_.NumeroTanque));
    cboTanque->setCurrentIndex(tanque);
    if (tanque < 0)
        kvt::ui::MsgBox(QStringLiteral("O tanque informado não confere com o Mostrado na tela.\nTanque Informado=") +
                            QString::number(ec_.NumeroTanque) + QStringLiteral("\nFavor alterar e confirmar esta Nota."),
                        kvt::ui::vbInformation, kConsistencia);
    if (ofertaPendente_) {
        // Cleared before the question opens, so another display while the user is answering does
        // not ask twice.
        ofertaPendente_ = false;
        OfertaPrecoCusto();
    }
}

// ---- typing aids ---------------------------------------------------------------------------------

void mov_entrada_combustiveis::TeclaCampo(QWidget* campo, int& keyAscii)
{
    // Enter is consumed by setting the key to 0 and then moves the focus. The item and the freight
    // need a target of their own: the item is outside the tab chain, and after the freight comes
    // Ok.
    if (keyAscii == 13) {
        keyAscii = 0;
        if (campo == txtItem) {
            cboTanque->setFocus();
            return;
        }
        if (campo == txtValorFrete) {
            cmd_ok->setFocus();
            return;
        }
        focusNextChild();
        return;
    }
    if (campo == txtDataEmissao || campo == txtData || campo == txtItem || campo == txtChaveAcesso) {
        FiltraTeclaNumero(keyAscii);
    } else if (campo == txtQuantidade) {
        // The decimal separator of the value boxes is the comma, so a dot is turned into one. The
        // invoice number goes the other way and keeps dots. Model and series take the key as
        // typed.
        if (keyAscii == '.') keyAscii = ',';
        FiltraTeclaValor(keyAscii);
    } else if (campo == txt_nota) {
        if (keyAscii == ',') keyAscii = '.';
    } else if (qobject_cast<QLineEdit*>(campo) && campo != txtModelo && campo != txtSerie) {
        if (keyAscii == '.') keyAscii = ',';
    }
}

void mov_entrada_combustiveis::FormataValor(QLineEdit* campo, const QString& formato, int casas)
{
    // The check belongs to typing; a box that loses the focus while browsing keeps the text the
    // record gave it.
    if (estado() == Estado::Navegando) return;
    // An empty freight stays empty (it counts as 0).
    if (campo == txtValorFrete && campo->text().trimmed().isEmpty()) return;
    kvt::shell::ConfereCaixaValor(campo, formato, QStringLiteral("Valor inválido."), QStringLiteral("Atenção!"), casas,
                                  campo == txtQuantidade);
}

void mov_entrada_combustiveis::txtQuantidade_LostFocus()
{
    // The box is formatted first and read afterwards, so the total is worked out from the
    // one-decimal quantity on screen. 5.000,0 litres at 3,4567 give 17.283,50. When either figure
    // is zero, the total typed earlier stays.
    FormataValor(txtQuantidade, kLitros, 1);
    const kvt::Currency litros = valorDe(txtQuantidade, 1);
    const kvt::Currency custo = valorDe(txtValorLitro);
    if (estado() != Estado::Navegando && litros > kvt::Currency() && custo > kvt::Currency())
        txtValorTotal->setText(Format(litros * custo, kValor2));
}

void mov_entrada_combustiveis::txtValorTotal_LostFocus()
{
    // Works the other way round: the total is taken as the invoice states it and the cost per
    // litre follows from it. A total of 17.300,00 for 5.000,0 litres makes the cost 3,4600. The
    // test on the litres avoids a division by zero.
    FormataValor(txtValorTotal, kValor2, 2);
    const kvt::Currency litros = valorDe(txtQuantidade, 1);
    if (estado() != Estado::Navegando && litros > kvt::Currency())
        txtValorLitro->setText(Format(valorDe(txtValorTotal, 2) / litros, kLitro));
}

void mov_entrada_combustiveis::txtAliquotaIcms_LostFocus()
{
    FormataValor(txtAliquotaIcms, kValor2, 2);
    // The rate is a percentage: a base of 1.000,00 at 18,00 gives 180,00. With either one at zero,
    // the ICMS value already in its box is left as it is.
    const kvt::Currency aliquota = valorDe(txtAliquotaIcms, 2);
    const kvt::Currency base = valorDe(txtValorBcIcms, 2);
    if (estado() != Estado::Navegando && aliquota > kvt::Currency() && base > kvt::Currency())
        txtValorIcms->setText(Format(base * aliquota / kvt::Currency(100), QStringLiteral("##,###,##0.00")));
}

void mov_entrada_combustiveis::txtItem_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    // 7 becomes 07. A box without digits becomes 00, which VerificaCampos refuses.
    txtItem->setText(Format(SomenteNumeros(txtItem->text()).toInt(), QStringLiteral("00")));
}

// A new invoice line begins from the line last shown or saved: the same invoice, its entry date
// as the emission date, the supplier the record offers.
void mov_entrada_combustiveis::txtDataEmissao_GotFocus()
{
    if (estado() == Estado::Navegando) return;
    // The proposal is made when the date is still empty on a new line, so coming back to the field
    // later does not overwrite an invoice already typed. Without a remembered line the date falls
    // back to gDataDef, and the invoice and its key stay blank.
    if (!dataDe(txtDataEmissao).isValid() && estado() == Estado::Incluindo) {
        const QDate anterior = lembrado_.valido ? lembrado_.data : QDate();
        txtDataEmissao->setText(textoData(anterior.isValid() ? anterior : gDataDef));
        if (lembrado_.valido) {
            txt_nota->setText(lembrado_.nota);
            txtChaveAcesso->setText(lembrado_.chaveAcesso);
        }
        dtcbo_fornecedor->setCurrentIndex(dtcbo_fornecedor->findData(ec_.BuscaUltimoFornecedor(gEmpresa)));
        cbo_transporte->setCurrentIndex(0);
    }
    kvt::shell::EntraNaCaixaData(txtDataEmissao);
}

void mov_entrada_combustiveis::txtDataEmissao_LostFocus()
{
    kvt::shell::SaiDaCaixaData(txtDataEmissao);
}

void mov_entrada_combustiveis::txtData_GotFocus()
{
    if (estado() == Estado::Navegando) return;
    // The entry date is proposed from the emission date, which is why the emission date comes
    // first in the order of the fields.
    if (!dataDe(txtData).isValid()) txtData->setText(txtDataEmissao->text());
    kvt::shell::EntraNaCaixaData(txtData);
}

void mov_entrada_combustiveis::txtData_LostFocus()
{
    kvt::shell::SaiDaCaixaData(txtData);
}

// Checks the fuel and, on a new line, proposes what follows from it: CST, tanks and cost. The fuel
// must have a nozzle and be in the register; otherwise the focus goes back to the list.
void mov_entrada_combustiveis::cbo_combustivel_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    if (cbo_combustivel->currentIndex() < 0) {
        cbo_combustivel->setFocus();
        return;
    }
    const QString codigo = CodigoCombustivel();
    cBomba bomba;
    if (!bomba.LocalizarCombustivel(gEmpresa, codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Bomba inexistente"), kvt::ui::vbInformation, kConsistencia);
        cbo_combustivel->setFocus();
        return;
    }
    cCombustivel combustivel;
    if (!combustivel.LocalizarCodigo(gEmpresa, codigo)) {
        kvt::ui::MsgBox(QStringLiteral("Combustível inexistente"), kvt::ui::vbInformation, kConsistencia);
        cbo_combustivel->setFocus();
        return;
    }
    // On a change the checks above are enough: the proposals below would overwrite the CST, the
    // tank and the cost of the stored line.
    if (estado() != Estado::Incluindo) return;
    escolhePrefixo(cboCst, CstEsperada(codigo, alcoolCst060_, dtcbo_fornecedor->currentText()));
    CarregaTanques();
    txtValorLitro->setText(Format(bomba.PrecoCusto, QStringLiteral("###0.0000")));
    const int item = SomenteNumeros(txtItem->text()).toInt();
    const QDate data = dataDe(txtData);
    if (item <= 0 || txt_nota->text().isEmpty() || !data.isValid()) return;
    // The search uses a second record, since finding another line through ec_ would replace the
    // one in hand. It must be pointed at the same table, or the LMC user's line would be compared
    // with the ordinary deliveries.
    cEntradaCombustivel outra;
    outra.setTabela(ec_.Tabela());
    if (!outra.LocalizarNota(gEmpresa, data, codigo, txt_nota->text(), item)) return;
    // The same fuel may come twice on one invoice, told apart by the item: Yes turns 01 into 02.
    // No, the default button, sends the user back to the entry date.
    if (kvt::ui::MsgBox(QStringLiteral("Já existe uma nota com o produto selecionado.\n"
                                       "Deseja lançar novamente o mesmo combustível na mesma nota?"),
                        kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                        QStringLiteral("Duplicidade de Registro!")) == kvt::ui::vbYes)
        txtItem->setText(Format(item + 1, QStringLiteral("00")));
    else
        txtData->setFocus();
}

void mov_entrada_combustiveis::cboTanque_GotFocus()
{
    if (estado() == Estado::Navegando) return;
    // The list is read again for the present fuel, and the tank chosen before is kept if it is
    // still there. Otherwise the last one is taken, which for an empty list is -1, no choice.
    tanqueAntes_ = cboTanque->currentText().toInt();
    CarregaTanques();
    const int i = cboTanque->findText(QString::number(tanqueAntes_));
    cboTanque->setCurrentIndex(i >= 0 ? i : cboTanque->count() - 1);
}

void mov_entrada_combustiveis::cboTanque_LostFocus()
{
    if (estado() == Estado::Navegando) return;
    // An empty list reads as 0 and sends the focus back without a message; a number that is not in
    // the tank register is told first.
    const int numero = cboTanque->currentText().toInt();
    if (numero > 0) {
        cTanqueCombustivel tanque;
        if (tanque.LocalizarCodigo(gEmpresa, numero)) return;
        kvt::ui::MsgBox(QStringLiteral("Tanque inexistente!"), kvt::ui::vbInformation, kConsistencia);
    }
    cboTanque->setFocus();
}

void mov_entrada_combustiveis::cmd_transfere_dados_lmc_Click()
{
    kvt::shell::TransfereEntradasLMC(objectName());
    // The button can be pressed in the middle of an edit, so the edit is cancelled after the
    // transfer, and then the last record is looked up among the rows now in the table.
    cmd_cancelar_Click();
    cmd_ultimo_Click();
}

// ---- checks ----------------------------------------------------------------------------------------

bool mov_entrada_combustiveis::ValidaChaveAcessoTela()
{
    const QDate data = dataDe(txtData);
    // The entry date, not the emission date, decides whether the check applies. Entries before
    // that day pass with no look at the key.
    if (data < kInicioChaveAcesso) return true;
    cFornecedor fornecedor;
    if (!fornecedor.LocalizarCodigo(gEmpresa, CodigoFornecedor())) {
        kvt::ui::MsgBox(QStringLiteral("Fornecedor não cadastrado."), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
        return false;
    }
    const QString resposta =
        ValidaChaveAcesso(txtChaveAcesso->text(), fornecedor.Estado.toUpper(), dataDe(txtDataEmissao), fornecedor.CGC,
                          txtSerie->text(), ConverteNumeroNota(txt_nota->text()), txtModelo->text());
    if (resposta == QLatin1String("OK")) return true;
    kvt::ui::MsgBox(QStringLiteral("Chave de Acesso Inválida.\n\nErro:") + resposta, kvt::ui::vbInformation,
                    QStringLiteral("Atenção!"));
    if (txtModelo->text() != QLatin1String("55")) {
        if (resposta != QLatin1String("Modelo do documento deve ser 55") ||
            kvt::ui::MsgBox(QStringLiteral("Deseja que o sistema corrija o modelo do documento para o correto?"),
                            kvt::ui::vbYesNo, QStringLiteral("Correção do Modelo do Documento!")) == kvt::ui::vbYes)
            txtModelo->setText(QStringLiteral("55"));
    }
    // The save is refused even when the model was just corrected, so the next Ok runs the checks
    // again on the new value.
    return false;
}

bool mov_entrada_combustiveis::ValidaCST()
{
    // The expected CST is worked out in the same way as when the fuel was chosen, so the proposal
    // passes this test unless the fuel, the supplier or the CST was changed afterwards.
    const QString esperada = CstEsperada(CodigoCombustivel(), alcoolCst060_, dtcbo_fornecedor->currentText());
    const QString escolhida = cboCst->currentText().left(3);
    if (escolhida != esperada) {
        kvt::ui::MsgBox(QStringLiteral("A CST para o combustível selecionado deveria ser ") + esperada + u'.',
                        kvt::ui::vbInformation, QStringLiteral("CST selecionada está incorreta!"));
        cboCst->setFocus();
        if (kvt::ui::MsgBox(QStringLiteral("Deseja que o sistema corrija a CST para correta?"),
                            kvt::ui::vbYesNo + kvt::ui::vbQuestion, QStringLiteral("Correção da CST!")) == kvt::ui::vbYes)
            escolhePrefixo(cboCst, esperada);
        // As with the access key, accepting the correction does not let the save go on; the user
        // sees the new CST and confirms again.
        return false;
    }
    if (esperada == QLatin1String("070") && valorDe(txtValorNaoTributadoRedBcIcms, 2) == kvt::Currency()) {
        kvt::ui::MsgBox(QStringLiteral("Favor informar o Valor Não Tributado da Redução da Base de Cálculo do ICMS.\n"
                                       "Para calcular o valor, siga a fórmula abaixo:\n\n"
                                       "(Total de Produtos) - (SOMA do Total de Outros Combustíveis) - "
                                       "(Base de Cálculo do ICMS)"),
                        kvt::ui::vbInformation, QStringLiteral("Campo Obrigatório para Este Combustível!"));
        return false;
    }
    return true;
}

// Returns the first problem found, with the field that gets the focus. The plain checks run before
// those that open their own dialogs, and the later ones count on the earlier: the key needs the
// supplier and the emission date, and the LMC search needs the fuel and the entry date.
kvt::shell::Verificacao mov_entrada_combustiveis::VerificaCampos()
{
    const QString atencao = QStringLiteral("Atenção!");
    const QDate data = dataDe(txtData);
    if (!data.isValid()) return {QStringLiteral("Informe a Data da Entrada."), atencao, txtData};
    if (CodigoFornecedor() <= 0) return {QStringLiteral("Selecione o fornecedor."), atencao, dtcbo_fornecedor};
    // The box takes at most 44 characters, so more than 43 means exactly 44. Other models are not
    // held to this length here.
    if (txtModelo->text() == QLatin1String("55") && txtChaveAcesso->text().size() <= 43)
        return {QStringLiteral("A chave de acesso deve ter 44 numeros."), atencao, txtChaveAcesso};
    if (txt_nota->text().isEmpty()) return {QStringLiteral("Informe o número da Nota Fiscal."), atencao, txt_nota};
    if (cboFormaPagamento->currentIndex() < 0)
        return {QStringLiteral("Selecione uma forma de pagamento."), atencao, cboFormaPagamento};
    if (cbo_transporte->currentIndex() < 0)
        return {QStringLiteral("Selecione o tipo de transporte."), atencao, cbo_transporte};
    if (cbo_combustivel->currentIndex() < 0) return {QStringLiteral("Informe o Combustível."), atencao, cbo_combustivel};
    if (txtValorLitro->text().isEmpty()) return {QStringLiteral("Informe o Valor do Litro."), atencao, txtValorLitro};
    // Zero is what this test refuses, and a box that cannot be read also counts as zero. A
    // negative quantity passes it, and AjustaEstoque would then lower the stock.
    if (valorDe(txtQuantidade, 1) == kvt::Currency())
        return {QStringLiteral("Informe a Quantidade de Entrada."), atencao, txtQuantidade};
    if (SomenteNumeros(txtItem->text()).toInt() == 0) return {QStringLiteral("Informe o ítem da Entrada."), atencao, txtItem};
    if (txtModelo->text().isEmpty()) return {QStringLiteral("Informe o Modelo da Nota Fiscal."), atencao, txtModelo};
    if (txtSerie->text().isEmpty()) return {QStringLiteral("Informe a série da Nota Fiscal."), atencao, txtSerie};
    // Without an emission date the key cannot be compared: it is asked for first.
    if (!dataDe(txtDataEmissao).isValid())
        return {QStringLiteral("Informe a Data da Emissão."), atencao, txtDataEmissao};
    // A refusal without a text: the function has already shown its message, and only the focus is
    // left to set. The CST check below works in the same way.
    if (!ValidaChaveAcessoTela()) return kvt::shell::Verificacao::recusa(txtChaveAcesso);
    if (!ValidaCST()) {
        return kvt::shell::Verificacao::recusa(
            cboCst->currentText().left(3) == QLatin1String("070") ? static_cast<QWidget*>(txtValorNaoTributadoRedBcIcms)
                                                                    : cboCst);
    }
    cLivroLmc livro;
    if (livro.BuscaLiberacaoLmc(gEmpresa, CodigoCombustivel(), data) == QLatin1String("SIM"))
        return {QStringLiteral("O LMC referente a esta data já foi fechado. Por esse motivo não será permitido incluir "
                               "esta nota"),
                atencao, txtData};
    return kvt::shell::Verificacao::ok();
}

// ---- saving ----------------------------------------------------------------------------------------

void mov_entrada_combustiveis::PreencheRegistro(bool novo)
{
    ec_.Empresa = gEmpresa;
    ec_.Data = dataDe(txtData);
    ec_.CodigoFornecedor = CodigoFornecedor();
    ec_.NumeroNota = txt_nota->text();
    ec_.TipoTransporte = cbo_transporte->currentText().left(1).toInt();
    ec_.TipoCombustivel = CodigoCombustivel();
    ec_.ValorLitro = valorDe(txtValorLitro);
    ec_.Quantidade = valorDe(txtQuantidade, 1);
    ec_.ValorEntrada = valorDe(txtValorTotal, 2);
    ec_.Item = SomenteNumeros(txtItem->text()).toInt();
    ec_.Modelo = txtModelo->text();
    ec_.Serie = txtSerie->text();
    ec_.ChaveAcesso = txtChaveAcesso->text();
    ec_.NumeroTanque = cboTanque->currentText().toInt();
    ec_.FormaPagamento = cboFormaPagamento->currentText().left(1);
    ec_.ValorFrete = valorDe(txtValorFrete, 2);
    // A new line goes in with order 0. A changed one keeps its order, which is part of the key it
    // is found by.
    ec_.Ordem = novo ? 0 : lembrado_.ordem;
    ec_.CST = cboCst->currentText().left(3);
    cFornecedor fornecedor;
    // The CFOP follows from the supplier's state against the company's own; without a supplier
    // record there is no state to compare, and 1652 is used.
    ec_.CFOP = fornecedor.LocalizarCodigo(gEmpresa, ec_.CodigoFornecedor) ? CfopEntrada(fornecedor.Estado, gUfEmpresa)
                                                                          : QStringLiteral("1652");
    cBomba bomba;
    // The product is the one tied to a nozzle of this fuel, or 0 when the fuel has no nozzle.
    ec_.CodigoProduto = bomba.LocalizarCombustivel(gEmpresa, ec_.TipoCombustivel) ? bomba.CodigoProduto : 0;
    ec_.ValorBcIcms = valorDe(txtValorBcIcms, 2);
    ec_.AliquotaIcms = valorDe(txtAliquotaIcms, 2);
    ec_.ValorIcms = valorDe(txtValorIcms, 2);
    ec_.ValorBcIcmsSt = valorDe(txtValorBcIcmsSt, 2);
    ec_.ValorIcmsSt = valorDe(txtValorIcmsSt, 2);
    ec_.ValorNaoTributadoRedBcIcms = valorDe(txtValorNaoTributadoRedBcIcms, 2);
    ec_.DataEmissao = dataDe(txtDataEmissao);
}

// The fuel's stock takes the litres (negative: gives them back). A fuel missing from the
// register is left alone; a stock that cannot be written undoes the whole line.
bool mov_entrada_combustiveis::AjustaEstoque(const QString& combustivel, kvt::Currency litros)
{
    cCombustivel c;
    if (!c.LocalizarCodigo(gEmpresa, combustivel)) return true;
    if (c.AtualizaQuantidade(gEmpresa, c.Codigo, litros)) return true;
    // The failure leaves as an exception and not as false, so callers need not test the result.
    // The title is set before the throw because it replaces the general one given at the start of
    // the save.
    tituloFalha_ = QStringLiteral("Registro Não Encontrado");
    throw std::runtime_error((litros < kvt::Currency() ? QStringLiteral("Não foi possível subtrair no estoque")
                                                       : QStringLiteral("Não foi possível adicionar ao estoque"))
                                 .toStdString());
}

// Writes the line, moves the stock and queues the cloud rows. False or an exception means that the
// save as a whole failed. A change is found by the stored key and not by the screen's, as date,
// fuel, invoice and supplier may have been edited.
bool mov_entrada_combustiveis::GravaRegistro(bool novo)
{
    avisos_.clear();
    tituloFalha_ = QStringLiteral("Erro de Integridade!");
    // A change starts from the line as stored, locked until the transaction ends: one changed or
    // deleted at another workstation since it was shown is refused, and the stock gives back the
    // litres stored.
    cEntradaCombustivel gravado;
    if (!novo && !ConfereGravado(gravado, ec_)) return false;
    // A refused save leaves the line as loaded, so the next Ok compares the same copy.
    const cEntradaCombustivel mostrado = ec_;
    // The guard also runs when AjustaEstoque throws. It is dismissed after the last step that can
    // fail, and mostrado has to outlive it, which the order of the two declarations ensures.
    auto restaura = qScopeGuard([this, &mostrado] { ec_ = mostrado; });
    PreencheRegistro(novo);
    if (novo) {
        if (!ec_.Incluir(false)) return false;
        AjustaEstoque(ec_.TipoCombustivel, ec_.Quantidade);
        Lembra();
        IncluiIntegracaoNuvem(false, false);
    } else {
        // The base is the line as stored just now, and the user's edits are brought onto it from
        // the loaded copy and the screen's, so that the screen's copy is not written as it stands.
        cEntradaCombustivel editado = gravado;
        editado.AplicaEdicoes(mostrado, ec_);
        ec_ = editado;
        if (!ec_.Alterar(gEmpresa, gravado.Data, gravado.TipoCombustivel, gravado.NumeroNota, gravado.CodigoFornecedor,
                         gravado.Ordem))
            return false;
        // Two movements cover both a changed quantity and a changed fuel. From 5000 to 6000 litres
        // of one fuel, the stock loses 5000 and gains 6000, so it rises by 1000. If the fuel
        // changed, the old one loses 5000 and the new one gains 6000.
        AjustaEstoque(gravado.TipoCombustivel, kvt::Currency() - gravado.Quantidade);
        AjustaEstoque(ec_.TipoCombustivel, ec_.Quantidade);
        // Queued before Lembra: the rows compare the remembered key with the screen's, and after
        // Lembra the two would be equal and the old invoice lost. For a new line there is no old
        // key to keep.
        IncluiIntegracaoNuvem(true, false);
        Lembra();
    }
    restaura.dismiss();
    // Marks the cost question for the next display. It is not asked here because OfertaPrecoCusto
    // waits for an answer and opens transactions of its own.
    ofertaPendente_ = true;
    return true;
}

// Deletes by the key of the stored line and gives back the litres stored, not those on screen. The
// cloud rows come after the deletion because they depend on how many lines the invoice still has.
bool mov_entrada_combustiveis::ExcluiRegistro()
{
    if (!dataDe(txtData).isValid()) return false;
    tituloFalha_ = QStringLiteral("Erro de Integridade!");
    cEntradaCombustivel gravado;
    if (!ConfereGravado(gravado, ec_)) return false;
    if (!gravado.Excluir(gEmpresa, gravado.Data, gravado.TipoCombustivel, gravado.NumeroNota, gravado.CodigoFornecedor,
                         gravado.Ordem))
        return false;
    AjustaEstoque(gravado.TipoCombustivel, kvt::Currency() - gravado.Quantidade);
    IncluiIntegracaoNuvem(true, true);
    return true;
}

// The rows that tell the cloud which invoice headers of the LMC set to drop and to send again.
// A row the queue refuses is only logged: the delivery stays.
void mov_entrada_combustiveis::IncluiIntegracaoNuvem(bool alteracao, bool exclusao)
{
    // Deliveries outside the LMC table do not go to this queue.
    if (ec_.Tabela().compare(kTabelaLmc, Qt::CaseInsensitive) != 0) return;
    const QDate dataTela = dataDe(txtData);
    const QString notaTela = txt_nota->text();
    const int fornecedorTela = CodigoFornecedor();
    const Lembrado& l = lembrado_;
    auto inclui = [&](const QString& chave, const QString& operacao, const QString& ponto, const QString& nota,
                      const QDate& data) {
        cIntegracaoNuvem fila;
        fila.Empresa = gEmpresa;
        fila.Data = kvt::clock::now();
        fila.Data = fila.Data.addMSecs(-fila.Data.time().msec());
        fila.NomeTabela = ec_.Tabela();
        fila.ChaveAcesso = chave;
        fila.TipoOperacao = operacao;
        // The old error is cleared so that the text logged on a refusal belongs to this insert.
        gConexao->clearError();
        const bool ok = kvt::db::EmPasso(*gConexao, [&] { return fila.Incluir(); });
        if (!ok)
            CriaLogKVT(objectName() + QStringLiteral(".IncluiIntegracaoNuvem - Erro ao Incluir IntegracaoNuvem") + ponto,
                       gConexao->lastError(), QStringLiteral("Nota=") + nota + QStringLiteral(" - Data=") + textoData(data));
        return ok;
    };
    // A change or deletion first drops the header under the key it had. If that row is refused,
    // nothing more is queued, so a header is not sent again without having been dropped.
    if (alteracao &&
        !inclui(chaveCabecalho(l.data, l.nota, l.fornecedor), QStringLiteral(" EXCLUIRCABECALHO"), QStringLiteral("."),
                l.nota, l.data))
        return;
    // After a deletion the header is sent again when the invoice still has lines. When the deleted
    // line was the last, the total is zero and the header stays dropped.
    if (exclusao && ec_.TotalizaLinhasNota(gEmpresa, dataTela, notaTela, fornecedorTela) > 0)
        inclui(chaveCabecalho(dataTela, notaTela, fornecedorTela), QStringLiteral("INCLUIRCABECALHO"), QStringLiteral(".."),
               notaTela, dataTela);
    // When the line moved to another date, invoice, fuel or supplier, the old invoice may still
    // have others. With two lines on invoice 100 and one moved to 101, one is left, so the header
    // of 100 is queued again.
    if (alteracao && !exclusao &&
        (l.data != dataTela || l.nota != notaTela || l.combustivel != CodigoCombustivel() || l.fornecedor != fornecedorTela) &&
        ec_.TotalizaLinhasNota(gEmpresa, l.data, l.nota, l.fornecedor) > 0)
        inclui(chaveCabecalho(l.data, l.nota, l.fornecedor), QStringLiteral("INCLUIR"), QStringLiteral(".."), l.nota, l.data);
}

// The cost of the stored line offered to the fuel's nozzles and their products, after the line
// is in the database. One question stands for every nozzle.
void mov_entrada_combustiveis::OfertaPrecoCusto()
{
    const kvt::Currency custo = valorDe(txtValorLitro);
    // The fuel is that of the line just saved, from lembrado_, while the cost comes from the box,
    // which at this point shows the stored record.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo FROM Bomba WHERE Empresa = ? AND [Tipo de Combustivel] = ? ORDER BY Codigo"),
        {gEmpresa, lembrado_.combustivel});
    // Zero means not asked yet. The question waits for the first nozzle whose cost differs, so no
    // question appears when they already agree, and any answer but Yes ends the loop for the rest
    // as well.
    int resposta = 0;
    for (int r = 0; r < rs.count(); ++r) {
        const int codigo = rs.at(r, 0).toInt();
        cBomba bomba;
        if (!bomba.LocalizarCodigo(gEmpresa, codigo) || bomba.PrecoCusto == custo) continue;
        if (resposta == 0)
            resposta = kvt::ui::MsgBox(QStringLiteral("O preço de custo informado nesta nota é: ") + txtValorLitro->text() +
                                           QStringLiteral("\n\r\nE o preço de custo do bico ") + QString::number(codigo) +
                                           QStringLiteral(" é: ") + Format(bomba.PrecoCusto, QStringLiteral("###,###,##0.0000")) +
                                           QStringLiteral("\n\r\nDeseja alterar o preço de custo nos cadastros de Bomba/Bico e Produtos?"),
                                       kvt::ui::vbYesNo, QStringLiteral("Alteração de Preço de Custo"));
        if (resposta != kvt::ui::vbYes) return;
        QString aviso;
        {
            // The nozzle as stored now, read under its lock after the question: only its cost
            // changes, whatever another workstation changed in it meanwhile stays.
            kvt::db::Transacao t(*gConexao);
            if (!t.aberta() || !bomba.LocalizarCodigoParaAtualizar(gEmpresa, codigo)) {
                aviso = QStringLiteral("Não foi possível alterar o bico:") + QString::number(codigo);
            } else {
                bomba.PrecoCusto = custo;
                if (!bomba.Alterar()) {
                    aviso = QStringLiteral("Não foi possível alterar o bico:") + QString::number(codigo);
                } else {
                    cProduto produto;
                    // A product that is missing or cannot be changed brings a warning but does not
                    // undo the nozzle: the transaction is confirmed below all the same. The
                    // product's write runs in a step of its own for that reason.
                    if (!produto.LocalizarCodigo(bomba.CodigoProduto))
                        aviso = QStringLiteral("Não existe produto com o código:") + QString::number(bomba.CodigoProduto);
                    else if (!kvt::db::EmPasso(*gConexao, [&] {
                                 return produto.AlterarPrecoCusto(bomba.CodigoProduto, gEmpresa, custo);
                             }))
                        aviso = QStringLiteral("Não foi possível alterar o produto:") + QString::number(bomba.CodigoProduto);
                }
                // Confirma is called first in the test, whatever the warning holds. Its own
                // failure is told only when no earlier warning exists, so a nozzle brings one
                // message at most.
                if (!t.Confirma() && aviso.isEmpty())
                    aviso = QStringLiteral("Não foi possível alterar o bico:") + QString::number(codigo);
            }
        }
        // Shown after the block that holds the transaction has ended, so the nozzle does not stay
        // locked while the message waits for the user.
        if (!aviso.isEmpty()) kvt::ui::MsgBox(aviso, kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    }
}

// ---- finds -----------------------------------------------------------------------------------------

bool mov_entrada_combustiveis::LocalizaRegistro(Movimento movimento)
{
    // Moves ec_ and tells whether it found a line. At either end of the file the focus goes to the
    // button of the opposite direction, the one that can still move.
    const QString semRegistros = QStringLiteral("Não há registros nesta empresa.");
    switch (movimento) {
    case Movimento::Primeiro:
        if (ec_.LocalizarPrimeiro(gEmpresa)) {
            cmd_proximo->setFocus();
            return true;
        }
        kvt::ui::MsgBox(semRegistros, kvt::ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
        return false;
    case Movimento::Anterior:
        if (ec_.LocalizarAnterior()) return true;
        kvt::ui::MsgBox(QStringLiteral("Início de Arquivo."), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        cmd_proximo->setFocus();
        return false;
    case Movimento::Proximo:
        if (ec_.LocalizarProximo()) return true;
        kvt::ui::MsgBox(QStringLiteral("Fim de Arquivo."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        cmd_anterior->setFocus();
        return false;
    case Movimento::Ultimo:
        if (ec_.LocalizarUltimo(gEmpresa)) {
            // Cleared whether or not a line is found, so the silence covers the first search and
            // not the later ones.
            primeiraBusca_ = false;
            return true;
        }
        // The screen's opening asks quietly; the button tells.
        if (!primeiraBusca_)
            kvt::ui::MsgBox(semRegistros, kvt::ui::vbOKOnly, QStringLiteral("Erro de Verificação!"));
        primeiraBusca_ = false;
        return false;
    }
    return false;
}

bool mov_entrada_combustiveis::PesquisaRegistro()
{
    // The search screen hands its choice back through gString. It is emptied first, so that an
    // empty string afterwards means nothing was chosen and not a leftover from another screen.
    gString.clear();
    auto* tela = new consulta_movimento_entrada_combustivel();
    kvt::ui::ShowModal(tela);
    delete tela;
    if (gString.isEmpty()) return false;
    // The four fields are the date, the fuel, the invoice and the order, and they are read before
    // the string is emptied for the next user of it.
    const QDate data = LeData(RetiraGString(1));
    const QString combustivel = RetiraGString(2);
    const QString nota = RetiraGString(3);
    const int ordem = RetiraGString(4).toInt();
    gString.clear();
    return ec_.LocalizarNota(gEmpresa, data, combustivel, nota, ordem);
}

bool mov_entrada_combustiveis::LocalizaDepoisDeExcluir()
{
    // The fields are cleared by now: the month is the deleted line's.
    const QDate data = lembrado_.data;
    if (EhLmc() && data.isValid()) {
        // From 05/03/2024 this takes seven characters after the third, 03/2024, the month shown in
        // the question and in the audit.
        const QString mes = textoData(data).mid(3, 7);
        if (kvt::ui::MsgBox(QStringLiteral("Deseja Excluir TODAS as NF de: ") + mes + QStringLiteral(" ?"),
                            kvt::ui::vbYesNo + kvt::ui::vbQuestion + kvt::ui::vbDefaultButton2,
                            QStringLiteral("Exclusão MENSAL de Registros!")) == kvt::ui::vbYes) {
            // The audit row is written outside the transaction below, so the request stays on
            // record even when the deletion is undone.
            GravaAuditoria(1, objectName(), kvt::shell::AuditoriaConfirmacao,
                           QStringLiteral("Exclusão de todas NF de Mes/Ano:") + mes);
            gConexao->IniciaTransacao();
            // The commit is tried after the deletion succeeded; a failure of either one cancels
            // the transaction, so the month does not go halfway.
            const bool ok = ec_.ExcluirMes(gEmpresa, data) && gConexao->ConfirmaTransacao();
            if (!ok) gConexao->CancelaTransacao();
            if (ok)
                kvt::ui::MsgBox(QStringLiteral("As NF de: ") + mes + QStringLiteral(" foram excluídas com sucesso."),
                                kvt::ui::vbInformation, QStringLiteral("Exclusão MENSAL Concluída!"));
            else
                kvt::ui::MsgBox(QStringLiteral("Não foi possível excluir as NF de: ") + mes + u'.', kvt::ui::vbInformation,
                                QStringLiteral("Erro de Integridade!"));
        }
    }
    LimpaCampos();
    // Refreshed after the deletion, because an LMC table left empty makes the transfer button
    // appear. The result is false when no line is left to show.
    AtualizaBotaoTransferencia();
    return ec_.LocalizarUltimo(gEmpresa);
}

QString mov_entrada_combustiveis::TextoAuditoria() const
{
    // The text is taken from the screen and not from ec_, so it describes what the user sees and
    // must be asked for before LimpaCampos empties the fields.
    return QStringLiteral("Data:") + txtData->text() + QStringLiteral(" Forn:") + QString::number(CodigoFornecedor()) +
           QStringLiteral(" NF:") + txt_nota->text() + QStringLiteral(" Comb:") + CodigoCombustivel() +
           QStringLiteral(" Qtd:") + txtQuantidade->text() + QStringLiteral(" Total:") + txtValorTotal->text();
}

QString mov_entrada_combustiveis::DescricaoRegistro() const { return TextoAuditoria(); }

}  // namespace kvt::fuel
