#pragma once
// What the closing of a coupon reads of the closing frame: the payment form, the amounts as the
// operator typed them, the cheque, customer, plate and note boxes, and what the closing learned on
// the way (the approximate-tax line, the discount card, the card read by the TEF client). The
// screen fills it from its controls when O&K is pressed; the closing print, the card request and
// the NFC-e hand-off read it. Boxes a screen does not have stay empty.

#include "platform/currency.h"

#include <QString>

namespace kvt::pos {

// The customer's vehicle chosen for the sale (codigo above 0: one was chosen).
struct VeiculoCupom {
    int codigo = 0;
    QString nome;          // model
    int ano = 0;
    QString cor;
    QString placaLetra;
    int placaNumero = 0;
};

struct FechamentoCupom {
    int formaPagamento = 0;            // item data of cbo_forma_pagamento (1 … 17)
    QString textoFormaPagamento;       // its text
    QString textoRecebido;             // txt_valor_recebido as typed
    QString textoDesconto;             // txt_valor_desconto as typed
    QString textoCompra;               // caption of lbl_valor_compra
    QString numeroCheque;              // txt_numero_cheque
    QString telefone;                  // txt_telefone
    QString cpf;                       // txt_cpf
    QString nomeCliente;               // txt_nome_cliente
    QString observacao;                // txt_observacao
    QString observacao2;               // txt_observacao_2
    QString placa;                     // txt_placa (A, N)
    QString kilometragem;              // txt_kilometragem (A, N)
    QString numeroNotaAbastecimento;   // txt_numero_nota_abastecimento (A)
    bool documentoVinculado = false;   // chkDocumentoVinculado (M)
    // The plate letters, number and odometer typed in InformaPlacaKM (kept by the screen, also on
    // M where they show only in txt_observacao_2).
    QString placaLetra;
    int placaNumero = 0;
    int kilometragemVeiculo = 0;
    int codigoConveniado = 0;          // M: dtcboClienteConveniado's bound value (0: none)

    QString prefixoImpostos;           // approximate-tax line (48 characters) or empty
    Currency valorCartaoDesconto;      // discount-card value applied in the dialog (A, N)
    bool cartaoCorreios = false;       // the card read by the TEF client is a Correios card

    // The coupon as the screen holds it, for the closing print.
    int codigoCliente = 0;             // the coupon's customer (0: none)
    VeiculoCupom veiculo;              // the customer's vehicle chosen for the sale
    QString nomeConveniado;            // M: the agreement member chosen for the sale
    QString textoCupom;                // txt_cupom_fiscal (CR LF lines); empty: read again from the lines
    Currency totalBruto;               // the view's gross total (A, N)
    Currency diferencaArredondamento;  // the view's rounding difference (M)
};

}  // namespace kvt::pos
