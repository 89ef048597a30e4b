// The consumer and vehicle fields of the sale screens' closing frame: CPF/CNPJ, name, the two
// observation lines, the discount box, the plate dialog and, on the automation screens, the plate,
// odometer and paper fuelling-note boxes.

#include "pos/telas_venda.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cVeiculoCliente.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QWidget>

namespace kvt::pos {

using kvt::ui::MsgBox;

namespace {
// The parent frame owns the box and deletes it. The object name is set because findChild, used by
// leItem for other boxes, finds controls by that name.
QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}
// Puts the caption in column 0 and the control across columns 1 to 3. The buddy makes the letter
// after & in the caption move the focus to the control. The control must already have its parent,
// since the label takes the same one.
void linha(QGridLayout* g, int l, const QString& legenda, QWidget* w)
{
    auto* r = new QLabel(legenda, w->parentWidget());
    r->setBuddy(w);
    g->addWidget(r, l, 0);
    g->addWidget(w, l, 1, 1, 3);
}
}  // namespace

// Needs frameFechamento to have its QGridLayout already. Rows 5 to 8 and 11 are filled here; 9, 10
// and 12 are left for montaCamposPlaca, so a new row must avoid both sets.
void TelaVenda::montaCamposVeiculo()
{
    const bool m = motor_.pol().manual;
    txt_cpf = caixa(frameFechamento, "txt_cpf");
    txt_nome_cliente = caixa(frameFechamento, "txt_nome_cliente");
    txt_observacao = caixa(frameFechamento, "txt_observacao");
    txt_observacao_2 = caixa(frameFechamento, "txt_observacao_2");
    // Room for a CNPJ with its punctuation: 14 digits plus four signs make 18 characters. A
    // shorter limit would cut the text that txt_cpf_LostFocus writes.
    txt_cpf->setMaxLength(18);
    txt_nome_cliente->setMaxLength(40);
    txt_observacao->setMaxLength(48);
    txt_observacao_2->setMaxLength(48);
    cmdInformaPlacaVeiculo = new QPushButton(QStringLiteral("&Informa Placa e KM do Veículo"), frameFechamento);
    cmdInformaPlacaVeiculo->setObjectName(QStringLiteral("cmdInformaPlacaVeiculo"));
    // In a dialog Qt lets Enter press an auto-default button, while the boxes here use Enter to
    // move to the next field.
    cmdInformaPlacaVeiculo->setAutoDefault(false);
    auto* g = qobject_cast<QGridLayout*>(frameFechamento->layout());
    linha(g, 5, m ? QStringLiteral("CPF/CNPJ") : QStringLiteral("CPF/CNP&J"), txt_cpf);
    linha(g, 6, QStringLiteral("&Nome do Cliente"), txt_nome_cliente);
    linha(g, 7, QStringLiteral("&Observações:"), txt_observacao);
    g->addWidget(txt_observacao_2, 8, 1, 1, 3);
    g->addWidget(cmdInformaPlacaVeiculo, 11, 1, 1, 3);
}

// Only sets limits and places the boxes, which must exist before this call.
void TelaVendaAutomacao::montaCamposPlaca()
{
    auto* g = qobject_cast<QGridLayout*>(frameFechamento->layout());
    txt_placa->setMaxLength(8);
    txt_kilometragem->setMaxLength(12);
    txt_numero_nota_abastecimento->setMaxLength(10);
    linha(g, 9, QStringLiteral("&Placa do Veículo"), txt_placa);
    linha(g, 10, QStringLiteral("Kilo&metragem"), txt_kilometragem);
    linha(g, 12, QStringLiteral("Número da Nota de Abastecimento"), txt_numero_nota_abastecimento);
}

// Needs the controls made by montaCamposVeiculo, so it comes after it. The customer combo and the
// KeyDown of txt_cliente are also connected here, not in ligaEventosItem.
void TelaVenda::ligaEventosVeiculo()
{
    wiring_->click(cmdInformaPlacaVeiculo, [this] { cmdInformaPlacaVeiculo_Click(); })
        .gotFocus(txt_cpf, [this] { txt_cpf_GotFocus(); })
        .keyPress(txt_cpf, [this](int& k) { txt_cpf_KeyPress(k); })
        .lostFocus(txt_cpf, [this] { txt_cpf_LostFocus(); })
        .keyPress(txt_nome_cliente, [this](int& k) { txt_nome_cliente_KeyPress(k); })
        .keyPress(txt_observacao, [this](int& k) { txt_observacao_KeyPress(k); })
        .keyPress(txt_observacao_2, [this](int& k) { txt_observacao_2_KeyPress(k); })
        .gotFocus(txt_valor_desconto, [this] { txt_valor_desconto_GotFocus(); })
        .keyPress(txt_valor_desconto, [this](int& k) { txt_valor_desconto_KeyPress(k); })
        .lostFocus(txt_valor_desconto, [this] { txt_valor_desconto_LostFocus(); })
        .keyDown(txt_cliente, [this](int& k, int s) { txt_cliente_KeyDown(k, s); })
        .gotFocus(dtcboCliente, [this] { dtcboCliente_GotFocus(); })
        .keyPress(dtcboCliente, [this](int& k) { dtcboCliente_KeyPress(k); })
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); });
}

// Reads the fourth character of the options: "NNNS" gives true. A shorter text gives an empty
// piece and so false.
bool TelaVenda::okDireto() const { return motor_.cfg.opcoesSistema.mid(3, 1) == u"S"; }

void TelaVenda::esqueceVeiculo() { codigoVeiculo_ = 0; }

// --- Plate dialog --------------------------------------------------------------------------------------

void TelaVenda::cmdInformaPlacaVeiculo_Click()
{
    // The dialog answers through gString, so an old text left there would be taken for a plate
    // when the operator gives none.
    gString.clear();
    {
        InformaPlacaKM dialogo;
        kvt::ui::ShowModal(&dialogo);
    }
    if (!gString.isEmpty()) {
        // An empty answer changes nothing, while a refused one wipes the plate held so far. placa_
        // is reset as a whole, so no part of a bad answer reaches the closing data.
        if (!AplicaRespostaPlaca(gString, placa_)) {
            MsgBox(QStringLiteral("Erro na informação da placa do veículo."), kvt::ui::vbCritical, QStringLiteral("Erro na Placa!"));
            gString.clear();
            placa_ = {};
            mostraPlaca();
            if (motor_.pol().manual) txt_observacao_2->clear();
            return;
        }
        mostraPlaca();
    }
    // Emptied again once used, because txt_quantidade_LostFocus skips its work when it finds text
    // in gString.
    gString.clear();
    cmd_ok2->setFocus();
}

// The second observation line doubles as the plate's place here, so showing a plate replaces what
// was typed there and an empty plate clears it.
void TelaVenda::mostraPlaca() { txt_observacao_2->setText(placa_.vazia() ? QString() : TextoPlacaObservacao(placa_)); }

// These screens have their own plate and odometer boxes, so the second observation line is left to
// the operator.
void TelaVendaAutomacao::mostraPlaca()
{
    txt_placa->setText(placa_.vazia() ? QString() : TextoPlaca(placa_));
    txt_kilometragem->setText(placa_.vazia() ? QString() : QString::number(placa_.kilometragem));
}

void TelaVenda::preencheFechamentoVeiculo(FechamentoCupom& f) const
{
    f.cpf = txt_cpf->text();
    f.nomeCliente = txt_nome_cliente->text();
    f.observacao = txt_observacao->text();
    f.observacao2 = txt_observacao_2->text();
    f.placaLetra = placa_.letras;
    f.placaNumero = placa_.numero;
    f.kilometragemVeiculo = placa_.kilometragem;
    cVeiculoCliente v;
    // The vehicle is searched under the customer chosen in the combo, as last read by leItem. When
    // it is not found, f.veiculo stays as the caller gave it. The plate from the dialog travels
    // apart, in placaLetra and placaNumero.
    if (codigoVeiculo_ > 0 && v.LocalizarCodigo(item_.tela.clienteCombo, codigoVeiculo_)) {
        f.veiculo.codigo = codigoVeiculo_;
        f.veiculo.nome = v.Nome.trimmed();
        f.veiculo.ano = v.Ano;
        f.veiculo.cor = v.Cor.trimmed();
        f.veiculo.placaLetra = v.PlacaLetra.trimmed();
        f.veiculo.placaNumero = v.PlacaNumero;
    }
}

void TelaVendaAutomacao::preencheFechamentoVeiculo(FechamentoCupom& f) const
{
    // The common fields come first, then the texts of the three boxes. The operator can type in
    // txt_placa without changing placa_, so f.placa may differ from the plate parts filled by the
    // base.
    TelaVenda::preencheFechamentoVeiculo(f);
    f.placa = txt_placa->text();
    f.kilometragem = txt_kilometragem->text();
    f.numeroNotaAbastecimento = txt_numero_nota_abastecimento->text();
}

// --- Consumer ------------------------------------------------------------------------------------------

void TelaVenda::txt_cpf_GotFocus()
{
    // The punctuation is taken off for editing, and txt_cpf_LostFocus depends on it: a CPF with
    // its dots and dash has 14 characters, the same as a bare CNPJ, and would be formatted as one.
    if (!motor_.pol().manual && !txt_cpf->text().trimmed().isEmpty()) txt_cpf->setText(SomenteNumeros(txt_cpf->text()));
    txt_cpf->selectAll();
}

void TelaVenda::txt_cpf_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txt_nome_cliente->setFocus();
    } else if (k != 8 && !motor_.pol().manual) {
        FiltraTeclaNumero(k);
    }
}

void TelaVenda::txt_cpf_LostFocus()
{
    if (motor_.pol().manual) return;
    const QString t = txt_cpf->text();
    // Only the length decides: 11 characters are a CPF, 14 a CNPJ, and other lengths stay as
    // typed. No check digit is tested here.
    if (t.size() == 11) txt_cpf->setText(FormataCpf(t));
    else if (t.size() == 14) txt_cpf->setText(FormataCnpj(t));
}

void TelaVenda::txt_nome_cliente_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    // Enter leads to the discount outside the manual screens. On the manual ones it goes to
    // cmd_ok2 when okDireto allows it, otherwise through the observation lines.
    if (!motor_.pol().manual) txt_valor_desconto->setFocus();
    else if (okDireto()) cmd_ok2->setFocus();
    else txt_observacao->setFocus();
}

void TelaVenda::txt_observacao_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_observacao_2->setFocus();
}

void TelaVenda::txt_observacao_2_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    // Where okDireto holds, the manual screens skip the discount box; it can still be reached
    // without Enter.
    if (motor_.pol().manual && okDireto()) cmd_ok2->setFocus();
    else txt_valor_desconto->setFocus();
}

// --- Discount ----------------------------------------------------------------------------------------

void TelaVenda::txt_valor_desconto_GotFocus()
{
    motor_.defineStatus(QStringLiteral("Informe o valor do desconto."));
    txt_valor_desconto->selectAll();
}

void TelaVenda::txt_valor_desconto_KeyPress(int& k)
{
    if (k == '.') k = ',';
    if (k == 13) {
        k = 0;
        // The manual screens do not filter the keys, so letters can get into the box and the check
        // on leaving it is what deals with them.
        txt_valor_recebido->setFocus();
    } else if (k != 8 && !motor_.pol().manual) {
        FiltraTeclaDecimal(k);
    }
}

void TelaVenda::txt_valor_desconto_LostFocus()
{
    // A discount that is no amount is never taken for zero nor for some other amount; an empty
    // box is none.
    kvt::shell::ConfereCaixaValor(txt_valor_desconto, QStringLiteral("###,##0.00"),
                                  QStringLiteral("Informe o valor do desconto."));
}

// --- Plate, odometer and paper note (automation screens) ------------------------------------------

void TelaVendaAutomacao::txt_placa_KeyPress(int& k)
{
    // Enter walks from the plate to the odometer, then to the paper note, and ends at cmd_ok2.
    // Other keys pass unchanged, so these boxes may hold letters as well as digits.
    if (k != 13) return;
    k = 0;
    txt_kilometragem->setFocus();
}

void TelaVendaAutomacao::txt_kilometragem_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    txt_numero_nota_abastecimento->setFocus();
}

void TelaVendaAutomacao::txt_numero_nota_abastecimento_GotFocus() { txt_numero_nota_abastecimento->selectAll(); }

void TelaVendaAutomacao::txt_numero_nota_abastecimento_KeyPress(int& k)
{
    if (k != 13) return;
    k = 0;
    cmd_ok2->setFocus();
}

}  // namespace kvt::pos
