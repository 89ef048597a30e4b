#pragma once
// What the two request records share (the NFC-e request handed to KvtNet and the request to the
// pump-automation program): the fixed texts of their header, the header's filling and the insert
// that is tried up to 30 times, since the processing program may hold the table for a moment.

#include "records/registro.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

namespace kvt::records {

inline const QString kSolicitacaoConstante1 = QStringLiteral("200??.??.??.??");
// The code agreed with the processing programs; the same in every request of the program.
inline const QString kSolicitacaoConstante2 = QStringLiteral("KVT1");
inline const QString kSolicitacaoConstante3 = QStringLiteral("??");
constexpr int kSolicitacaoTentativas = 30;

struct CabecalhoSolicitacao {
    int identificacao = 0;      // gIdentificacaoTef
    QDate data;
    QTime hora;
    QString funcao;
    int empresa = 0;
    QString enderecoIP;
    int usuario = 0;
    QString versao;
};

// Fills the header members every request record has; the five times and the reply start empty.
template <class R>
void preencheCabecalhoSolicitacao(R& r, const CabecalhoSolicitacao& c)
{
    r.Identificacao = c.identificacao;
    r.Data = c.data;
    r.Hora = c.hora;
    r.Funcao = c.funcao;
    r.Empresa = c.empresa;
    r.EnderecoIP = c.enderecoIP;
    r.Constante1 = kSolicitacaoConstante1;
    r.Constante2 = kSolicitacaoConstante2;
    r.Constante3 = kSolicitacaoConstante3;
    r.Usuario = c.usuario;
    r.Versao = c.versao;
    r.Hora1 = r.Hora2 = r.Hora3 = r.Hora4 = r.Hora5 = QTime();
    r.Retorno.clear();
}

// `Incluir` up to `tentativas` times in a row, stopping at the first success; each refusal hands
// the connection's error text to `recusada`.
bool IncluiSolicitacao(Registro& r, const std::function<void(const QString& erro)>& recusada = {},
                       int tentativas = kSolicitacaoTentativas);

}  // namespace kvt::records
